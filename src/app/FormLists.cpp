#include "app/FormLists.h"

#include <algorithm>
#include <numeric>

namespace app {

std::vector<std::size_t> OrderByAddress(const std::vector<int>& addresses)
{
    // Each record goes before the first listed one with a greater address: a stable sort by address.
    std::vector<std::size_t> order(addresses.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return addresses[a] < addresses[b]; });
    return order;
}

std::string FormatRecordEntry(const std::string& part, const std::string& name)
{
    return part + "\t" + name;
}

namespace {
std::string PadRight(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}
} // namespace

std::string FormatSpecialInterfaceEntry(const std::string& part, const std::string& name)
{
    return PadRight(part, 15) + "\t" + PadRight(name.substr(0, 127), 20);
}

} // namespace app
