#pragma once

#include <memory>

#include "core/run_layout.h"
#include "core/run_settings.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "start/start_item.h"

// The start source of a run, reading `file` (the run's StartDir) in the layout /STARTFORMAT=
// names: the fixed columns of the settings, or a FILES.BBS or DESCRIPT.ION listing, whose
// missing sizes and dates come from the files beside it and whose entries are keyed as the EKD
// lines they become.
std::unique_ptr<StartSource> ChooseStartSource(const RunSettings& settings, const RunLayout& layout,
                                               std::unique_ptr<LineReader> file, FileSystem& files);
