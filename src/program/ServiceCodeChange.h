#pragma once
// How an operator changes the service access code: `kavrin-terminal
// --set-service-code` reads the new code from standard input (typed twice without
// echo at a terminal, one line from a pipe) and stores only its salted hash. The code
// is never printed, not even in a refusal.

#include <QString>
#include <optional>
#include <cstdio>

class SettingsStore;

namespace ServiceCodeChange {

// The back door takes exactly this many characters.
inline constexpr int Length = 5;

struct Result
{
    bool stored = false;
    QString message; // what to tell the operator
};

// Checks the new code and, when typed twice, that both agree; stores its hash.
Result Apply(SettingsStore &store, const QString &code, const std::optional<QString> &repeated);

// Reads the code from `input` (a terminal is asked twice, with its echo off),
// applies it and reports on `report`. The exit status: 0 stored, 1 refused.
int Run(SettingsStore &store, std::FILE *input, std::FILE *report);

} // namespace ServiceCodeChange
