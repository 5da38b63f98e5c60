#pragma once

#include <string_view>

#include "core/run_settings.h"
#include "core/run_watcher.h"

// The verdicts that leave a start entry out, each with its reason.

// The name check made before anything else: None, LeadingDot or BadCharInName.
EntryFault NameFieldFault(std::string_view name_field);

// Why the conversion of `line` with the settings' columns finds the entry invalid:
// InvalidName, InvalidSize, or None when it is valid.
EntryFault ConversionFault(std::string_view line, const RunSettings& settings);

// The reason in words, for a report.
const char* FaultText(EntryFault fault);
