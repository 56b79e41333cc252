/*
 * Adaptive Huffman model that encoder and decoder both run: a tree of pooled nodes, also threaded
 * by an order list (above/below) kept sorted by weight, with leaves found by symbol in m_leaf.
 * Init plants the escape leaf and the end symbol, and both sides call Update after every byte,
 * which either splits the escape leaf for a new byte or raises weights up to the root. Encoding
 * packs root-to-leaf paths, most significant bit first, into a 48-byte ring of pending bytes.
 * Decoding walks the tree bit by bit and keeps resume state, so input and output may arrive in any
 * slices. EAhufBuf plugs one model into the ECompBuf stream.
 */
#include "compile/tosk/Ahuf.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace compile {

void AhufModel::Init()
{
    std::memset(m_leaf, 0, sizeof m_leaf);
    for (AhufNode& node : m_nodes)
        node = AhufNode{};
    m_nodesUsed = 0;
    // The escape leaf starts alone as root with weight 0; Update(kEnd) then splits it, so the tree
    // begins as an internal node of weight 1 over the end leaf (child 1) and escape (child 0).
    m_escape = NewNode(0, kEscape);
    m_root = m_escape;
    m_leaf[kEscape] = m_escape;
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_leadingZeros = 4;
    m_endReached = false;
    m_endWritten = false;
    m_pendingStart = m_pendingCount = 0;
    m_resume = nullptr;
    m_rawBits = -1;
    m_rawValue = 0;
    Update(kEnd);
}

AhufNode* AhufModel::NewNode(int weight, int symbol)
{
    // Nodes are taken from the pool in order and never freed; only Init resets the count.
    AhufNode* node = &m_nodes[m_nodesUsed++];
    node->weight = weight;
    node->symbol = symbol;
    return node;
}

AhufNode* AhufModel::BlockLeader(AhufNode* node) const
{
    // Returns the highest node in the order list that has the same weight, the leader of the
    // weight block.
    while (node->above != nullptr && node->above->weight == node->weight)
        node = node->above;
    return node;
}

void AhufModel::SwapInTree(AhufNode* a, AhufNode* b)
{
    AhufNode* pa = a->parent;
    AhufNode* pb = b->parent;
    // Each slot is the pointer that holds the node: the root pointer when it has no parent, else
    // the parent's child entry. This also works for siblings, whose slots share one parent.
    AhufNode** slotA = pa == nullptr ? &m_root : &pa->child[pa->child[1] == a ? 1 : 0];
    AhufNode** slotB = pb == nullptr ? &m_root : &pb->child[pb->child[1] == b ? 1 : 0];
    *slotA = b;
    *slotB = a;
    a->parent = pb;
    b->parent = pa;
}

void AhufModel::SwapInOrder(AhufNode* a, AhufNode* b)
{
    if (a == b) return;
    // Puts the upper neighbour in a; a generic swap of adjacent nodes would leave them linked to
    // themselves.
    if (b->below == a) std::swap(a, b);
    if (a->below == b) {
        // Neighbours: a directly above b.
        AhufNode* up = a->above;
        AhufNode* down = b->below;
        b->above = up;
        b->below = a;
        a->above = b;
        a->below = down;
        if (up != nullptr) up->below = b;
        if (down != nullptr) down->above = a;
        return;
    }
    std::swap(a->above, b->above);
    std::swap(a->below, b->below);
    for (AhufNode* n : {a, b}) {
        if (n->above != nullptr) n->above->below = n;
        if (n->below != nullptr) n->below->above = n;
    }
}

void AhufModel::Increment(AhufNode* node)
{
    // Iterative form of: move to the top of the weight block, grow, then do the same for the parent; a node that
    // passed its own parent in the order list (possible only beside the escape leaf) gives the place back.
    AhufNode* chain[kMaxNodes];
    int depth = 0;
    for (AhufNode* x = node; x != nullptr; x = x->parent) {
        // The node moves only when a node of equal weight sits above it. It takes the leader's
        // place, so the list stays sorted once its weight grows.
        if (x->above != nullptr && x->above->weight == x->weight) {
            AhufNode* leader = BlockLeader(x);
            // A leader that is the node's own parent is not swapped in the tree, because that
            // would break its structure; only the order changes, and the loop below undoes it.
            if (leader != x->parent) SwapInTree(x, leader);
            SwapInOrder(x, leader);
        }
        ++x->weight;
        chain[depth++] = x;
    }
    // chain[depth] is the recorded parent of chain[depth-1]; working from the root side down, a
    // node left directly above its parent gives the place back.
    while (--depth > 0) {
        AhufNode* x = chain[depth - 1];
        AhufNode* parent = chain[depth];
        if (x->below == parent) SwapInOrder(x, parent);
    }
}

void AhufModel::Update(int symbol)
{
    if (m_leaf[symbol] != nullptr) {
        Increment(m_leaf[symbol]);
        return;
    }
    AhufNode* escape = m_escape;
    // Both new nodes start at weight 1: the leaf counts the symbol once, and the internal node
    // adds it to escape's 0.
    AhufNode* internal = NewNode(1, kInternal);
    AhufNode* leaf = NewNode(1, symbol);
    m_leaf[symbol] = leaf;

    // Order list: ..., internal, leaf, escape.
    AhufNode* up = escape->above;
    internal->above = up;
    internal->below = leaf;
    leaf->above = internal;
    leaf->below = escape;
    escape->above = leaf;
    if (up != nullptr) up->below = internal;

    // The internal node takes the escape leaf's place in the tree.
    AhufNode* parent = escape->parent;
    if (parent == nullptr)
        m_root = internal;
    else
        parent->child[parent->child[1] == escape ? 1 : 0] = internal;
    internal->parent = parent;
    internal->child[1] = leaf;
    internal->child[0] = escape;
    leaf->parent = internal;
    escape->parent = internal;

    // The internal node already carries its 1, so increments start at the old parent; when escape
    // was the root nothing is above.
    if (parent != nullptr) Increment(parent);
}

void AhufModel::EmitBit(int bit)
{
    m_bitBuffer = static_cast<uint8_t>(m_bitBuffer | (bit << (7 - m_bitCount)));
    if (++m_bitCount == 8) {
        // A byte is coded only while the ring is empty, so its code of at most 266 bits, plus
        // fewer than 8 held bits, never fills the 48 entries.
        m_pending[(m_pendingStart + m_pendingCount++) % sizeof m_pending] = m_bitBuffer;
        m_bitBuffer = 0;
        m_bitCount = 0;
    }
}

void AhufModel::EmitPath(const AhufNode* leaf)
{
    // At most 257 edges from a leaf to the root.
    uint8_t bits[kSymbols];
    int n = 0;
    // Child indices are gathered from the leaf upwards and emitted reversed, so the code reads
    // root-first, as DecodeBlock walks it.
    for (const AhufNode* x = leaf; x->parent != nullptr; x = x->parent)
        bits[n++] = x->parent->child[1] == x ? 1 : 0;
    while (n > 0)
        EmitBit(bits[--n]);
}

int AhufModel::FlushPending(uint8_t* out, int room)
{
    int written = 0;
    while (m_pendingCount > 0 && written < room) {
        out[written++] = m_pending[m_pendingStart];
        m_pendingStart = (m_pendingStart + 1) % static_cast<int>(sizeof m_pending);
        --m_pendingCount;
    }
    return written;
}

int AhufModel::EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount)
{
    const int offered = inCount;
    const int room = outCount;
    int produced = FlushPending(out, room);
    // m_leadingZeros counts the zero bytes still owed, across calls.
    while (m_leadingZeros > 0 && produced < room) {
        out[produced++] = 0;
        --m_leadingZeros;
    }
    int consumed = 0;
    // A byte's code is at most 266 bits: it is coded only when the pending bytes have been handed out.
    while (m_leadingZeros == 0 && consumed < offered && m_pendingCount == 0) {
        const int byte = in[consumed++];
        if (m_leaf[byte] != nullptr) {
            EmitPath(m_leaf[byte]);
        } else {
            EmitPath(m_escape);
            for (int bit = 7; bit >= 0; --bit)
                EmitBit((byte >> bit) & 1);
        }
        // The model changes only after the code is out, matching the decoder, which updates after
        // reading.
        Update(byte);
        produced += FlushPending(out + produced, room - produced);
    }
    // Always returns 0; bits short of a byte stay in m_bitBuffer for the next call.
    inCount = consumed;
    outCount = produced;
    return 0;
}

int AhufModel::FinishBlock(uint8_t* out, int& outCount)
{
    const int room = outCount;
    int produced = FlushPending(out, room);
    while (m_leadingZeros > 0 && produced < room) {
        out[produced++] = 0;
        --m_leadingZeros;
    }
    if (m_leadingZeros == 0 && !m_endWritten && m_pendingCount == 0) {
        // The model is not updated for the end symbol, since nothing follows it.
        EmitPath(m_leaf[kEnd]);
        // The bit buffer goes out as one more byte even when it holds no bits.
        m_pending[(m_pendingStart + m_pendingCount++) % sizeof m_pending] = m_bitBuffer;
        m_bitBuffer = 0;
        m_bitCount = 0;
        m_endWritten = true;
        produced += FlushPending(out + produced, room - produced);
    }
    outCount = produced;
    return m_endWritten && m_pendingCount == 0 ? 1 : 0;
}

int AhufModel::DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount)
{
    const int offered = inCount;
    const int room = outCount;
    int consumed = 0;
    int produced = 0;
    auto finish = [&](int result) {
        inCount = consumed;
        outCount = produced;
        return result;
    };
    // Each leading byte must be zero; running out here returns 0 and keeps the count for the next
    // call.
    while (m_leadingZeros > 0) {
        if (consumed == offered) return finish(0);
        if (in[consumed++] != 0) return finish(-1);
        --m_leadingZeros;
    }
    // Loads a fresh input byte when the held one is used up; -1 means the offered input is
    // exhausted and no bit was taken.
    auto nextBit = [&]() -> int {
        if (m_bitCount == 0) {
            if (consumed == offered) return -1;
            m_bitBuffer = in[consumed++];
            m_bitCount = 8;
        }
        --m_bitCount;
        return (m_bitBuffer >> m_bitCount) & 1;
    };
    while (!m_endReached && produced < room) {
        int symbol;
        if (m_rawBits < 0) {
            // A walk cut off by the end of input resumes at the node it reached; the model has not
            // changed since.
            AhufNode* node = m_resume != nullptr ? m_resume : m_root;
            m_resume = nullptr;
            while (node->symbol == kInternal) {
                const int bit = nextBit();
                if (bit < 0) {
                    m_resume = node;
                    return finish(0);
                }
                node = node->child[bit];
                if (node == nullptr) return finish(-1);
            }
            // After the end code, later calls also return 1 without reading.
            if (node->symbol == kEnd) {
                m_endReached = true;
                return finish(1);
            }
            if (node->symbol != kEscape) {
                symbol = node->symbol;
            } else {
                // m_rawBits counts the raw bits still to read, so a cut inside an escaped byte can
                // resume.
                m_rawBits = 8;
                m_rawValue = 0;
                symbol = -1;
            }
        } else {
            // Resuming an escaped byte whose raw bits were cut off.
            symbol = -1;
        }
        if (symbol < 0) {
            while (m_rawBits > 0) {
                const int bit = nextBit();
                if (bit < 0) return finish(0);
                m_rawValue = (m_rawValue << 1) | bit;
                --m_rawBits;
            }
            m_rawBits = -1;
            symbol = m_rawValue;
        }
        out[produced++] = static_cast<uint8_t>(symbol);
        Update(symbol);
    }
    return finish(m_endReached ? 1 : 0);
}

int EAhufBuf::Finish()
{
    // Fails unless the stream is open for writing and Overflow(-1) succeeds, before any end code
    // is made.
    if (!m_open || !m_writing || Overflow(-1) < 0) return -1;
    for (;;) {
        int produced = m_getSize;
        // Each round fills at most m_getSize bytes and passes them on, until FinishBlock reports
        // that everything has gone out.
        const int done = m_model.FinishBlock(m_getStorage, produced);
        if (!PassOn(m_getStorage, produced)) return -1;
        if (done == 1) return 0;
    }
}

} // namespace compile
