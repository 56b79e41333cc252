/*
 * Stores a parallel port record and renumbers its source and destination references after a table
 * is reordered. Serialize reads and writes the fields in one fixed sequence for both directions,
 * so that sequence is the stream layout. RemapIndices and RemapPorts both apply an old-to-new
 * index map through Remapped.
 */
#include "model/ParallelPort.h"

#include "model/RecordHelpers.h"

using namespace fw;

namespace model {

namespace {
using model::records::Text;
using model::records::Word;
// Values outside 0..oldCount-1 are left as they are, and a removed entry (-1 in map) becomes
// defaultValue. With map {2,-1,0} and oldCount 3: 0 gives 2, 1 gives defaultValue, and 5 stays 5.
int Remapped(int value, const int* map, int oldCount, int defaultValue)
{
    if (value < 0 || value >= oldCount) return value;
    const int to = map[value];
    return to == -1 ? defaultValue : to;
}
} // namespace

void CParallelPort::Serialize(fw::Archive& ar)
{
    Word(ar, m_linkAddress);
    // "No address" is stored as 65535; read it back as the -1 it was, as frames do.
    if (ar.IsLoading() && m_linkAddress == 0xFFFF) m_linkAddress = -1;
    Text(ar, m_name);
    Text(ar, m_description);
    Text(ar, m_model);
    Text(ar, m_statusHeader);
    for (int32_t* f : {&m_frameUse, &m_typeCode, &m_computerInterface, &m_protocol, &m_baudRate, &m_stopBits,
                       &m_dataBits, &m_parity})
        Word(ar, *f);
    for (auto& w : m_systemData)
        Word(ar, w);
    // The five per-port words are interleaved port by port rather than written array by array.
    for (size_t p = 0; p < 8; ++p) {
        Word(ar, m_portPanel[p]);
        Word(ar, m_portKeyType[p]);
        Word(ar, m_destinationCheck[p]);
        Word(ar, m_defaultLevel[p]);
        Word(ar, m_defaultDestination[p]);
    }
    for (auto& port : m_pinMap)
        for (auto& pin : port)
            Word(ar, pin);
}

// Default destinations change only on a destination reorder. Without a classifier, the pin maps
// stay as they are.
void CParallelPort::RemapIndices(int isSource, const int* map, int oldCount, int newCount, int removeFlag,
                                 int defaultValue, const PortKindClassifier* kinds)
{
    if (!isSource) {
        for (auto& d : m_defaultDestination)
            d = Remapped(d, map, oldCount, defaultValue);
    }
    if (kinds) RemapPorts(isSource, map, oldCount, newCount, removeFlag, defaultValue, *kinds);
}

// newCount and removeFlag are ignored. A port's pins are renumbered only when its key type is of
// the kind being reordered, and map must hold oldCount entries.
void CParallelPort::RemapPorts(int isSource, const int* map, int oldCount, int /*newCount*/, int /*removeFlag*/,
                               int defaultValue, const PortKindClassifier& kinds)
{
    for (size_t p = 0; p < 8; ++p) {
        const int use = m_portKeyType[p];
        if (isSource ? !kinds.IsSourceKind(use) : !kinds.IsDestinationKind(use)) continue;
        for (auto& pin : m_pinMap[p])
            pin = Remapped(pin, map, oldCount, defaultValue);
    }
}

} // namespace model
