#pragma once
// The configuration password: kept in the per-user settings store as the value "Password" directly under the
// program's key, in the salted, slow one-way form of the crypto library. Nothing in the store lets the password be
// read back. An empty or missing value means that no password has been set.

#include <string>

namespace links::password {

inline constexpr const char* kValueName = "Password";

// Whether a password has been set (the stored value is not empty).
bool IsSet();
// Asking: true when no password is set, or when `typed` is the stored password. A stored value that is not a
// hash of ours never matches.
bool Check(const std::string& typed);
// Changing: stores the one-way form of `password` (an empty password is a password too: afterwards only an empty
// entry passes). False when the hash could not be made or the store could not be written.
bool Store(const std::string& password);

} // namespace links::password
