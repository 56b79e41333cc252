/*
 * Hashes and checks the configuration password with libsodium's crypto_pwhash string form. Store
 * writes a salted hash, and Check verifies typed text against the stored value; both first make
 * sure the library is initialised.
 */
#include "link/options/ConfigPassword.h"

#include "framework/Settings.h"
#include "util/Registry.h"

#include <sodium.h>

using namespace fw;
using namespace util;

namespace links::password {
namespace {

bool SodiumReady()
{
    // Initialised once per process. sodium_init returns 1 when it has already run, so any value of
    // 0 or more counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool IsSet()
{
    return !ReadRegistryString("", kValueName, "").empty();
}

bool Check(const std::string& typed)
{
    const std::string stored = ReadRegistryString("", kValueName, "");
    if (stored.empty()) return true;
    // crypto_pwhash_str_verify needs a NUL-terminated string shorter than crypto_pwhash_STRBYTES,
    // so a longer stored value fails before the call.
    if (!SodiumReady() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
}

bool Store(const std::string& password)
{
    if (!SodiumReady()) return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    const bool written = fw::Settings::Default().WriteText("", kValueName, hash);
    sodium_memzero(hash, sizeof hash);
    return written;
}

} // namespace links::password
