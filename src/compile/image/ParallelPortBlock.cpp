// Parallel-port special interface blocks of the controller image.

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"

#include "model/DaventorDoc.h"
#include "model/ParallelPort.h"

#include <cstdio>
#include <string_view>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

// Ports are laid out in pairs with the second of each pair first.
constexpr int kPairSwapped[8] = {1, 0, 3, 2, 5, 4, 7, 6};

} // namespace

// Writes a parallel-port block in fixed field order. Port panels, port key types and pin map rows
// are taken in pair-swapped order 1, 0, 3, 2 and so on. Wide destinations and pin entries are used
// from router generation 7.
void AppendImageBlock(const CDaventorDoc& doc, const CParallelPort& port, ImageWriter& out)
{
    const bool wide = doc.GetRouterVersion() >= 7.0f;
    out.Field("use and type");
    out.Byte(port.m_frameUse);
    out.Byte(port.m_typeCode);
    out.Field("port panel numbers");
    for (int i : kPairSwapped)
        out.Byte(port.m_portPanel[static_cast<size_t>(i)] + 1);
    out.Field("port key types");
    for (int i : kPairSwapped)
        out.Byte(port.m_portKeyType[static_cast<size_t>(i)]);
    out.Field("destination checks");
    for (int v : port.m_destinationCheck)
        out.Byte(v);
    out.Field("default levels");
    for (int v : port.m_defaultLevel)
        out.Byte(v);
    out.Field("default destinations");
    for (int v : port.m_defaultDestination)
        out.Wide(v + 1, wide);
    out.Field("pin maps");
    for (int row : kPairSwapped)
        for (int entry : port.m_pinMap[static_cast<size_t>(row)]) {
            // In both widths an entry of -1 comes out as 0. Wide entries take two bytes, high
            // first, as entry + 1.
            if (wide)
                out.BigEndian16(entry + 1);
            else
                out.Byte(entry == -1 ? 0 : entry + 1);
        }
    // Sixteen 0xFF bytes follow the pin maps before the identification text.
    out.Fill(0xFF, 16);
    out.Field("identification");
    out.TextField(port.m_statusHeader, 19);
    out.Byte(0);
    out.TextField(port.m_name, 16);
    out.Byte('@');
    char digits[8];
    // The mask keeps the address to two lowercase hex digits, which fits the 8-byte buffer.
    std::snprintf(digits, sizeof digits, "%02x", port.m_linkAddress & 0xFF);
    out.Chars(digits);
    out.Byte(0);
    out.Field("part number");
    out.Chars("PN");
    out.Chars(std::string_view(port.m_model).substr(0, 100));
    out.Byte(0);
}

} // namespace compile
