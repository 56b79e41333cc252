// Opens any bytes as a KLW file. A file that opens must save, the saved file must open again, and from then on
// saving and opening must keep the bytes: a document that comes back different has lost something.
#include "FuzzSupport.h"

#include "model/DaventorDoc.h"

#include <algorithm>

using namespace fw;
using namespace model;

namespace {

std::vector<uint8_t> SaveAndReopen(const std::vector<uint8_t>& bytes, const char* name, CDaventorDoc& opened)
{
    const auto path = fuzz::Scratch() / name;
    fuzz::WriteFile(path, bytes.data(), bytes.size());
    if (!opened.OnOpenDocument(path.string())) fuzz::Fail(std::string("a saved document does not open: ") + name);
    return opened.StoreToBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    CDaventorDoc doc;
    if (!fuzz::OpenInput(doc, data, size)) return 0;

    const std::vector<uint8_t> first = doc.StoreToBytes();
    CDaventorDoc second;
    const std::vector<uint8_t> secondBytes = SaveAndReopen(first, "first.klw", second);
    CDaventorDoc third;
    const std::vector<uint8_t> thirdBytes = SaveAndReopen(secondBytes, "second.klw", third);
    if (secondBytes != thirdBytes) {
        const auto diff = std::mismatch(secondBytes.begin(), secondBytes.end(), thirdBytes.begin(), thirdBytes.end());
        fuzz::Fail("the second and third saves differ: sizes " + std::to_string(secondBytes.size()) + " and " +
                   std::to_string(thirdBytes.size()) + ", first difference at " +
                   std::to_string(diff.first - secondBytes.begin()));
    }
    return 0;
}
