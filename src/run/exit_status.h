#pragma once

// Exit statuses of the program.
namespace ExitStatus {
constexpr int Normal = 0;
constexpr int FileFailure = 1;
constexpr int RecordLength = 2;  // the "/NewLen=", "Target file " and record length checks
constexpr int Aborted = 3;       // the reply "A"
constexpr int MissingConfig = 4;
constexpr int Findings = 5;         // --check found something to report
constexpr int Usage = 64;           // a mistyped option on the command line
constexpr int InterruptedBy = 128;  // plus the signal
}  // namespace ExitStatus
