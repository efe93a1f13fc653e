#pragma once
// The service access code that opens the memory write panel. It is a secret: the store
// keeps only a salted, iterated SHA-256 hash of it, an entry is compared by its hash,
// and the code itself is never shown or logged.

#include <QString>

class SettingsStore;

namespace ServiceAccessCode {

// The stored form "sha256:<salt hex>:<hash hex>" of the given code, with a fresh salt.
QString HashFor(const QString &code);
// The stored form of the factory code (the one in effect until an operator sets another).
QString DefaultHash();
// True when `entry` is the code whose stored form is `storedHash`.
bool Matches(const QString &entry, const QString &storedHash);

// The stored form from the per-user store (section "Service", key "AccessCode"),
// the factory code's when none is stored.
QString Load(const SettingsStore &store);
void Store(SettingsStore &store, const QString &code);

} // namespace ServiceAccessCode
