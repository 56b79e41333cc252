#include "util/tosk/ToskObject.h"

#include "util/tosk/ToskTextBuffer.h"

using namespace fw;

namespace util {

namespace {

// The readers of Tosk text take a line feed as the end of a statement and a double quote as the end of a text,
// so neither may reach the file inside a value. A double quote becomes an apostrophe (as the legend formatter
// does) and a control character a blank; clean text passes unchanged.
std::string QuotableText(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
            c = '\'';
        else if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    return out;
}

} // namespace

void CToskAttribute::SetText(std::string text)
{
    m_kind = kText;
    m_text = std::move(text);
}

void CToskAttribute::Write(CToskTextBuffer& buffer, int depth) const
{
    std::string line(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t');
    if (m_kind == kInteger) {
        line += m_name;
        line += " = ";
        line += std::to_string(m_value);
    } else if (m_kind == kText) {
        line += m_name;
        line += " = \"";
        line += QuotableText(m_text);
        line += '"';
    } else {
        return;
    }
    buffer.WriteLine(line);
}

CToskObject::~CToskObject()
{
    DestroyContent();
}

void CToskObject::DestroyContent()
{
    m_attributes.clear();
    CToskObject* child = m_firstChild;
    m_firstChild = nullptr;
    while (child != nullptr) {
        CToskObject* next = child->m_nextSibling;
        delete child;
        child = next;
    }
}

CToskObject* CToskObject::GetLastChild() const
{
    CToskObject* child = m_firstChild;
    if (child == nullptr) return nullptr;
    while (child->m_nextSibling != nullptr)
        child = child->m_nextSibling;
    return child;
}

CToskObject* CToskObject::AddObject(std::string name)
{
    auto* child = new CToskObject;
    if (name.find(')') == std::string::npos) name += "()";
    child->m_name = std::move(name);
    child->m_parent = this;
    if (CToskObject* last = GetLastChild()) {
        last->m_nextSibling = child;
        child->m_prevSibling = last;
    } else {
        m_firstChild = child;
    }
    return child;
}

CToskObject* CToskObject::AddIndexedObject(const std::string& name, int index)
{
    return AddObject(name + "(" + std::to_string(index) + ")");
}

void CToskObject::AddIntAttribute(std::string name, int value)
{
    m_attributes.push_back(std::make_unique<CToskAttribute>(CToskAttribute::kInteger, std::move(name), value));
}

void CToskObject::AddTextAttribute(std::string name, std::string text)
{
    auto attribute = std::make_unique<CToskAttribute>(CToskAttribute::kText, std::move(name), 0);
    attribute->SetText(std::move(text));
    m_attributes.push_back(std::move(attribute));
}

void CToskObject::Write(CToskTextBuffer& buffer, int depth) const
{
    const std::string indent(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t');
    buffer.WriteLine(indent + "obj " + m_name + " {");
    for (const auto& attribute : m_attributes)
        attribute->Write(buffer, depth + 1);
    for (const CToskObject* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        child->Write(buffer, depth + 1);
    buffer.WriteLine(indent + " } ");
}

void CToskObject::Remove()
{
    if (m_prevSibling != nullptr) m_prevSibling->m_nextSibling = m_nextSibling;
    if (m_nextSibling != nullptr) m_nextSibling->m_prevSibling = m_prevSibling;
    if (m_parent != nullptr && m_parent->m_firstChild == this) m_parent->m_firstChild = m_nextSibling;
    DestroyContent();
    // Detached for good: a later destruction must not reach back into the tree it left.
    m_parent = nullptr;
    m_prevSibling = nullptr;
    m_nextSibling = nullptr;
}

bool DeleteEmptyToskObject(CToskObject* object)
{
    if (object == nullptr || object->GetParent() == nullptr) return false;
    if (!object->GetAttributes().empty() || object->GetFirstChild() != nullptr) return false;
    object->Remove();
    delete object;
    return true;
}

} // namespace util
