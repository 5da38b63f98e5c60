// A whole run on in-memory files, its new directory checked against what the inputs give.
//
// Input layout: byte 0 chooses the record length (/NEWLEN= 76 + byte % 125, so 76..200);
// byte 1 holds flags (bit 0: a target directory is given, bit 1: /STARTUSEDIZ is forced);
// the rest is split at the marker "\n%%\n" into the configuration, the start directory, the
// target directory and FILE_ID.DIZ (missing parts are empty; the last part keeps any further
// markers).
//
// The configuration stays as the input gives it, with four changes that keep the run one
// batch run on the in-memory files: bytes 26 are removed (they would end the file early), lines
// that would end the run early ("/RUN" ...) are removed, lines with a keyword the checks do not
// model (a scanned folder or another listing format as the source, exports, lists, the report,
// the target's names) are removed, and two lines are appended: "END" (it
// closes a "/REPLACECAT=" block left open) and a line naming START.DIR, NEW.DIR and the target
// (or none), with /BATCH and the chosen /NEWLEN=. A fake command runner leaves the fuzzed
// FILE_ID.DIZ for every archive, and every name that ends in ".ZIP" exists.
//
// Checks, on every run:
//   - the exit status is 2 (and no new directory is left) when the target's first line has 1
//     to 75 characters, else 0, with the new directory in place;
//   - every line of the new directory ends with CR LF; every line is at least LineLen bytes,
//     and longer only when extended lines are folded (CombineExtended) and two bytes 255
//     follow the record;
//   - every non-empty target line (extended lines too) is written in its target form: fitted
//     to LineLen with its last three characters moved into the last three columns. While no
//     entry of the target can gather more than 23 extended lines (the most an entry holds) this
//     holds for every line, else for the comment and entry lines; target comment and entry lines
//     keep their order;
//   - every start comment line is written, fitted to LineLen, in its order (none with
//     DropComments); the header line made from the settings is written;
//   - the count of entries with a bad name is reported, and no size failures without
//     conversion;
//   - the archive paths handed to GETDIZ.BAT are exactly those the name fields and the
//     "Directory of " lines give, in order.
// When the fields are not converted and no DIZ is read, the start entries and their extended
// lines are modelled as well (reader windows, name check, unfolding and folding, category code,
// added date, description and category, category replacement), and the new directory must hold
// exactly the modelled lines, no more and no fewer, each start entry in its order; where the
// target may have lost extended lines beyond 23, every line must still be one of the modelled
// lines. Conversion and the DIZ wrapping are not modelled: with them the checks are the ones
// above plus bounds on the line count, and (DIZ without conversion) the first 33 columns of an
// entry, which the DIZ text never reaches, are still written.

#include "support/run_checks.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/plain_renderer.h"
#include "core/run_settings.h"
#include "platform/command_runner.h"
#include "platform/line_reader.h"
#include "run/config_reader.h"
#include "run/run_driver.h"
#include "support/check_support.h"
#include "support/fuzz_checks.h"
#include "support/memory_file_system.h"
#include "support/rig.h"

namespace fuzz {
namespace {

constexpr std::string_view SectionMark = "\n%%\n";
constexpr std::string_view TwoFF = "\xff\xff";
constexpr std::size_t MostExtLines = 23;

struct RunInput {
  int new_len = 76;
  bool with_target = false;
  bool use_diz = false;
  std::string config, start, target, diz;
};

RunInput DecodeRunInput(std::string_view data) {
  RunInput input;
  if (!data.empty()) input.new_len = 76 + static_cast<unsigned char>(data[0]) % 125;
  if (data.size() >= 2) {
    input.with_target = (data[1] & 1) != 0;
    input.use_diz = (data[1] & 2) != 0;
  }
  data.remove_prefix(std::min<std::size_t>(2, data.size()));
  std::string* parts[] = {&input.config, &input.start, &input.target, &input.diz};
  for (int k = 0; k < 4; ++k) {
    std::size_t mark = k < 3 ? data.find(SectionMark) : std::string_view::npos;
    if (mark == std::string_view::npos) {
      *parts[k] = std::string(data);
      break;
    }
    *parts[k] = std::string(data.substr(0, mark));
    data.remove_prefix(mark + SectionMark.size());
  }
  return input;
}

// Whether an option line read outside a block would end the run.
bool EndsRun(std::string_view line) {
  return !line.empty() && line[0] != '*' && StartsWith(WithoutBlanks(Upper(line)), "/RUN");
}

// Keywords whose runs the checks do not model: another start source, lists of the target's
// names, and files written beside the new directory.
bool UnmodelledKeyword(std::string_view line) {
  const std::string packed = WithoutBlanks(Upper(line));
  for (std::string_view keyword :
       {"/SCANDIR=", "/SCANMASK=", "/SCANDATE=", "/NEWONLY", "/UPDATECHANGED", "/DROPMISSING",
        "/STARTFORMAT=", "/EXPORT=", "/NEWFILES=", "/ALLFILES=", "/REPORT="}) {
    if (packed.find(keyword) != std::string::npos) return true;
  }
  return false;
}

std::string BuildConfig(const RunInput& input) {
  std::string text;
  for (char c : input.config) {
    if (c != '\x1a') text.push_back(c);
  }
  std::string config;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t feed = text.find('\n', at);
    std::string piece = text.substr(at, feed == std::string::npos ? std::string::npos : feed - at);
    at = feed == std::string::npos ? text.size() : feed + 1;
    std::string line = piece;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!EndsRun(line) && !UnmodelledKeyword(line)) config += piece + "\n";
  }
  config +=
      "END\n/STARTDIR=START.DIR /NEWDIR=NEW.DIR /BATCH /NEWLEN=" + std::to_string(input.new_len) +
      (input.use_diz ? " /STARTUSEDIZ" : "") +
      " /MERGETO=" + (input.with_target ? "TARGET.DIR" : "") + "\n";
  return config;
}

// Every name that ends in ".ZIP" names an archive that exists.
class ArchivesEverywhere : public MemoryFileSystem {
 public:
  bool Exists(const std::string& name) override {
    return EndsWith(name, ".ZIP") || MemoryFileSystem::Exists(name);
  }
};

// Leaves the fuzzed FILE_ID.DIZ for whatever archive it is given, and records the arguments.
class DizLeavingRunner : public CommandRunner {
 public:
  DizLeavingRunner(MemoryFileSystem& files, std::string diz)
      : files_(files), diz_(std::move(diz)) {}
  int Run(const std::string&, const std::string& argument) override {
    Arguments.push_back(argument);
    files_.Files["FILE_ID.DIZ"] = diz_;
    return 0;
  }
  std::vector<std::string> Arguments;

 private:
  MemoryFileSystem& files_;
  std::string diz_;
};

void NoteSubDir(const std::string& line, std::string& sub_dir) {
  std::size_t found = line.find("Directory of ");
  if (found == std::string::npos) return;
  std::string rest = Trimmed(std::string_view(line).substr(found + 12));
  if (std::size_t blank = rest.find(' '); blank != std::string::npos) rest.resize(blank);
  if (rest.empty() || rest.back() != '\\') rest += '\\';
  sub_dir = rest;
}

std::string NameField(const std::string& line, int column) {
  if (column < 1 || static_cast<std::size_t>(column) > line.size()) return {};
  return line.substr(static_cast<std::size_t>(column) - 1, 13);
}

bool NamePasses(const std::string& line, int column) {
  const std::string name = NameField(line, column);
  if (!name.empty() && name[0] == '.') return false;
  return name.find_first_of(std::string_view("/\\[]:|<>+=;,*?\"", 15)) == std::string::npos;
}

// The archive path of a name, as GETDIZ.BAT is to get it; empty when it names no ZIP file.
std::string ArchivePath(const std::string& path) {
  std::size_t dot = path.find('.');
  std::size_t blank = path.find(' ');
  std::size_t separator = (dot == std::string::npos || blank < dot) ? blank : dot;
  if (separator == std::string::npos) return {};
  if (Upper(Trimmed(std::string_view(path).substr(separator + 1))) != "ZIP") return {};
  return Upper(Trimmed(std::string_view(path).substr(0, separator))) + ".ZIP";
}

// A target line as it is written: its last three characters (what there is of them) taken and
// blanked, the line fitted to the record, the taken characters written from the category column.
std::string MarkedLine(std::string_view text, std::size_t len) {
  std::string record = Fit(text, len);
  Put(record, len - 2, "  .");
  return record;
}

// The lines one start entry that passed the name check is written as, when nothing is
// converted and no DIZ is read: its entry line (record and folded text) and its extended lines.

// The settings the run works with: the configuration as the configuration reader applies it
// (that reader is checked against its own model by the options target), then the run driver's
// column check and the order that a target's first line gives.
std::string RunSettingsFor(const std::string& config, const RunInput& input,
                           const std::vector<std::string>& target_lines, RunSettings* s) {
  Console console;
  FixedClock clock;
  ConfigReader reader(*s, console, clock);
  std::string command = "RUN.CFG ";
  std::string packed = command;
  reader.ApplyOptionLine(command, packed);
  MemoryFileSystem files;
  files.Files["RUN.CFG"] = config;
  std::unique_ptr<ReadableFile> file;
  files.OpenForReading("RUN.CFG", &file);
  reader.Open(std::make_unique<LineReader>(std::move(file), "", "RUN.CFG"), "RUN.CFG");
  reader.ReadRunOptions();
  if (reader.HasDataLeft()) return "the configuration holds more than one run\n";
  if (s->StartNameAt != 1 || s->StartDateAt != 24 || s->StartSizeAt != 15 || s->StartDescAt != 34) {
    s->ConvertFields = true;
  }
  if (input.with_target) {
    const std::string first = target_lines.empty() ? std::string() : target_lines[0];
    s->TargetSortedByDate =
        !(StartsWith(first, "\\EKD") && first.find(" NOSORT") != std::string::npos);
  }
  return {};
}

long Total(const Multiset& set) {
  long total = 0;
  for (const auto& [line, count] : set) total += count;
  return total;
}

// Runs the program on one input; "" when every check holds, else a report.
}  // namespace

StartModel ReadStartModel(const std::vector<std::string>& lines, const RunSettings& s) {
  StartModel model;
  std::vector<std::string> ext;
  std::string pending;  // empty: no look-ahead line
  std::string sub_dir;
  std::size_t next = 0;
  auto keep = [&ext](const std::string& text) {
    if (ext.size() < MostExtLines) ext.push_back(text);
  };
  for (;;) {
    if (pending.empty() && next == lines.size()) break;  // extended lines left over are dropped
    std::string line;
    if (!pending.empty()) {
      line.swap(pending);
    } else {
      line = lines[next++];
    }
    NoteSubDir(line, sub_dir);
    if (line.empty()) continue;
    if (line[0] == ' ' && !s.NoExtended) {
      keep(line);
      continue;
    }
    if (line[0] == '*' || line[0] == '\\') {
      // Written where it stands, unless the run drops the start's comments.
      if (!s.DropComments) {
        model.anchors.emplace_back(false, model.comments.size());
        model.comments.push_back(line);
      }
      continue;
    }
    if (!s.NoExtended && !s.ExtendedBeforeName && next < lines.size()) {
      std::string after = lines[next++];
      while (!after.empty() && after[0] == ' ') {
        keep(after);
        if (next < lines.size()) {
          after = lines[next++];
        } else {
          after.clear();
        }
      }
      pending = after;
    }
    model.anchors.emplace_back(true, model.entries.size());
    model.entries.push_back({line, ext, sub_dir});
    ext.clear();
  }
  return model;
}

EntryLines ModelEntry(const StartEntryModel& e, const RunSettings& s, std::size_t len) {
  std::string line = e.line;
  std::vector<std::string> ext = e.ext;
  if (std::size_t mark = line.find(TwoFF); mark != std::string::npos) {
    // A folded line: an entry part of L characters, then pieces of two bytes 255 and L
    // characters; the count is rounded to the nearest, a half to the even one. The pieces
    // nearest to the entry part are kept, at most 23; they replace the gathered lines.
    const std::size_t entry_length = mark;
    const std::size_t step = entry_length + 2;
    const std::size_t rest = line.size() - entry_length;
    std::size_t pieces = rest / step;
    const std::size_t remainder = rest % step;
    if (2 * remainder > step || (2 * remainder == step && pieces % 2 == 1)) ++pieces;
    ext.clear();
    for (std::size_t j = 1; j <= std::min(pieces, MostExtLines); ++j) {
      std::size_t from = entry_length + 2 + (j - 1) * step;
      ext.push_back(from < line.size() ? line.substr(from, entry_length) : std::string());
    }
    // With extended lines before the name the list holds the farthest text first.
    if (s.ExtendedBeforeName) std::reverse(ext.begin(), ext.end());
    line.resize(entry_length);
  }
  std::string folded;
  if (s.CombineExtended && !ext.empty()) {
    if (s.ExtendedBeforeName) std::reverse(ext.begin(), ext.end());
    for (const std::string& text : ext) folded += std::string(TwoFF) + text;
    ext.clear();
  }
  std::string code = "UNC";
  if (s.StartIsEkd) {
    std::size_t taken = std::min<std::size_t>(3, line.size());
    code = line.substr(line.size() - taken);
    line.replace(line.size() - taken, taken, taken, ' ');
  }
  std::string record = Fit(line, len);
  Put(record, len - 2, code);
  if (!s.AddDate.empty()) Put(record, 24, s.AddDate.substr(0, 8));
  if (!s.AddDesc.empty()) {
    // The added description replaces the line's own: columns 34 to len - 3 first go blank.
    if (len > 36) Put(record, 34, std::string(static_cast<std::size_t>(len - 36), ' '));
    Put(record, 34, s.AddDesc);
  }
  if (!s.AddCat.empty()) {
    Put(record, len - 2, s.AddCat.substr(0, 3));
  } else {
    std::size_t found = s.OldCatList.find("," + record.substr(len - 3) + ",");
    if (found != std::string::npos) Put(record, len - 2, s.NewCatList.substr(found + 1, 3));
  }
  EntryLines lines{record + folded, {}};
  for (std::string text : ext) {
    if (s.StartIsEkd) {
      std::size_t taken = std::min<std::size_t>(3, text.size());
      text.replace(text.size() - taken, taken, taken, ' ');
    }
    lines.ext.push_back(MarkedLine(text, len));
  }
  return lines;
}

std::string CheckRun(std::string_view data) {
  const RunInput input = DecodeRunInput(data);
  const std::string config = BuildConfig(input);
  const std::vector<std::string> start_lines = TextLines(input.start);
  const std::vector<std::string> target_lines =
      input.with_target ? TextLines(input.target) : std::vector<std::string>();
  RunSettings s;
  if (std::string report = RunSettingsFor(config, input, target_lines, &s); !report.empty()) {
    return report;
  }
  const std::size_t len = static_cast<std::size_t>(input.new_len);

  ArchivesEverywhere files;
  files.Files["RUN.CFG"] = config;
  files.Files["START.DIR"] = input.start;
  if (input.with_target) files.Files["TARGET.DIR"] = input.target;
  DizLeavingRunner runner(files, input.diz);
  std::string out, err;
  int status = 0;
  {
    PlainRenderer renderer(std::make_unique<StringSink>(out), std::make_unique<StringSink>(err));
    Console console(&renderer);
    ScriptedKeyboard keyboard;
    FixedClock clock;
    // Reads no archive, so that /BUILTINDIZ falls back to the command for every ZIP file.
    FakeArchiveReader archives;
    RunDriver driver({console, keyboard, files, runner, archives, clock});
    status = driver.Main("RUN.CFG");
    console.Refresh();
  }

  const std::size_t first_length = target_lines.empty() ? 0 : target_lines[0].size();
  if (input.with_target && first_length >= 1 && first_length < 76) {
    if (status != 2) return "status " + std::to_string(status) + " for a short first line\n";
    if (files.Files.count("NEW.DIR") != 0) return "a refused run left a new directory\n";
    return {};
  }
  if (status != 0) return "status " + std::to_string(status) + "\n" + err;
  if (files.Files.count("NEW.DIR") == 0) return "no new directory\n";
  const std::string& written = files.Files["NEW.DIR"];

  // The lines as written, each checked for its line end and its length.
  std::vector<std::string> lines;
  std::string report;
  if (!written.empty() && !EndsWith(written, "\r\n")) return "the file does not end with CR LF\n";
  for (std::size_t at = 0; at < written.size();) {
    std::size_t feed = written.find('\n', at);
    std::string line = written.substr(at, feed - at);
    at = feed + 1;
    if (line.empty() || line.back() != '\r') return "a line without CR LF: " + Shown(line) + "\n";
    line.pop_back();
    if (line.size() < len) {
      return "a line shorter than " + std::to_string(len) + ": " + Shown(line) + "\n";
    }
    if (line.size() > len && (!s.CombineExtended || line.compare(len, 2, TwoFF) != 0)) {
      return "a line longer than " + std::to_string(len) + " without folded text: " + Shown(line) +
             "\n";
    }
    lines.push_back(std::move(line));
  }
  Multiset written_set;
  for (const std::string& line : lines) ++written_set[line];

  // What the inputs must give in any case.
  Multiset target_forms, must;
  std::vector<std::string> target_anchors;
  std::vector<std::size_t> gaps(1, 0);  // extended lines between comment and entry lines
  for (const std::string& line : target_lines) {
    if (line.empty()) continue;
    ++target_forms[TargetForm(line, len)];
    if (line[0] == ' ') {
      ++gaps.back();
    } else {
      target_anchors.push_back(TargetForm(line, len));
      gaps.push_back(0);
    }
  }
  // An entry gathers extended lines from the gap before it and the gap behind it at most.
  bool target_may_drop = false;
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    std::size_t around = gaps[k] + (k + 1 < gaps.size() ? gaps[k + 1] : 0);
    if (around > MostExtLines) target_may_drop = true;
  }
  if (target_may_drop) {
    for (const std::string& line : target_anchors) ++must[line];
  } else {
    must = target_forms;
  }

  const StartModel start = ReadStartModel(start_lines, s);
  std::vector<std::string> comment_forms;
  for (const std::string& comment : start.comments) {
    comment_forms.push_back(Fit(comment, len));
    ++must[comment_forms.back()];
  }
  std::string header_form;
  if (!s.Header.empty()) {
    header_form = MarkedLine(s.Header, len);
    ++must[header_form];
  }

  long bad_names = 0;
  std::vector<std::string> expected_arguments;
  for (const StartEntryModel& entry : start.entries) {
    if (!NamePasses(entry.line, s.StartNameAt)) {
      ++bad_names;
      continue;
    }
    if (!s.StartUseDiz) continue;
    const std::string name = NameField(entry.line, s.StartNameAt);
    std::string path = ArchivePath(entry.sub_dir + name);
    if (path.empty() && !entry.sub_dir.empty()) path = ArchivePath(name);
    if (!path.empty()) expected_arguments.push_back(path);
  }
  const long passing = static_cast<long>(start.entries.size()) - bad_names;

  for (const auto& [line, count] : must) {
    if (written_set[line] < count) {
      report += "written " + std::to_string(written_set[line]) + " times, expected at least " +
                std::to_string(count) + ": " + Shown(line) + "\n";
    }
  }
  std::size_t missing = 0;
  if (!IsSubsequence(target_anchors, lines, &missing)) {
    report += "target lines out of order from " + Shown(target_anchors[missing]) + "\n";
  }
  if (!IsSubsequence(comment_forms, lines, &missing)) {
    report += "start comments out of order from " + Shown(comment_forms[missing]) + "\n";
  }

  // The transcript shows the title and header texts too; they may quote the reports.
  const bool quoted = config.find("invalid") != std::string::npos;
  const std::string bad_name_report =
      " " + std::to_string(bad_names) + "  lines excluded because of invalid chars in names\n";
  if (bad_names > 0 && out.find(bad_name_report) == std::string::npos) {
    report += "the report of " + std::to_string(bad_names) + " bad names is missing\n";
  }
  if (bad_names == 0 && !quoted && out.find("invalid chars in names") != std::string::npos) {
    report += "bad names reported where there are none\n";
  }
  if (!s.ConvertFields && !quoted && out.find("invalid file size") != std::string::npos) {
    report += "bad sizes reported without conversion\n";
  }
  if (runner.Arguments != expected_arguments) {
    report += "GETDIZ.BAT ran " + std::to_string(runner.Arguments.size()) + " times, expected " +
              std::to_string(expected_arguments.size()) + "\n";
    for (std::size_t k = 0; k < runner.Arguments.size() || k < expected_arguments.size(); ++k) {
      report += "  " + (k < runner.Arguments.size() ? Shown(runner.Arguments[k]) : "-") + " / " +
                (k < expected_arguments.size() ? Shown(expected_arguments[k]) : "-") + "\n";
    }
  }

  if (!s.ConvertFields && !s.StartUseDiz) {
    // The start side is modelled whole.
    Multiset expected = target_forms;
    for (const std::string& line : comment_forms) ++expected[line];
    if (!header_form.empty()) ++expected[header_form];
    std::vector<std::string> start_order;
    for (const auto& [is_entry, index] : start.anchors) {
      if (!is_entry) {
        start_order.push_back(comment_forms[index]);
        continue;
      }
      const StartEntryModel& entry = start.entries[index];
      if (!NamePasses(entry.line, s.StartNameAt)) continue;
      EntryLines entry_lines = ModelEntry(entry, s, len);
      ++expected[entry_lines.entry];
      for (const std::string& line : entry_lines.ext) ++expected[line];
      start_order.push_back(entry_lines.entry);
    }
    if (!IsSubsequence(start_order, lines, &missing)) {
      report += "start lines missing or out of order from " + Shown(start_order[missing]) + "\n";
    }
    for (const auto& [line, count] : written_set) {
      long wanted = expected.count(line) != 0 ? expected[line] : 0;
      if (count > wanted) {
        report += "written " + std::to_string(count) + " times, expected " +
                  std::to_string(wanted) + ": " + Shown(line) + "\n";
      }
    }
    if (!target_may_drop) {
      for (const auto& [line, count] : expected) {
        if (written_set[line] != count) {
          report += "written " + std::to_string(written_set[line]) + " times, expected " +
                    std::to_string(count) + ": " + Shown(line) + "\n";
        }
      }
      if (static_cast<long>(lines.size()) != Total(expected)) {
        report += std::to_string(lines.size()) + " lines written, expected " +
                  std::to_string(Total(expected)) + "\n";
      }
    }
  } else {
    // Conversion may exclude entries; DIZ text and unfolding may add up to 23 lines to one.
    const long most = Total(target_forms) + static_cast<long>(comment_forms.size()) +
                      (header_form.empty() ? 0 : 1) + passing * static_cast<long>(1 + MostExtLines);
    if (static_cast<long>(lines.size()) < Total(must) || static_cast<long>(lines.size()) > most) {
      report += std::to_string(lines.size()) + " lines written, expected " +
                std::to_string(Total(must)) + " to " + std::to_string(most) + "\n";
    }
    // Bytes 255 of FILE_ID.DIZ are placed as blanks, so no DIZ text can cut the entry part
    // with a fold mark.
    if (!s.ConvertFields) {
      // The DIZ text fills columns 34 on; the copied columns 1 to 33 stay, unless an added
      // date, a folded start line or a taken category code of a short line reaches them, or a
      // byte 255 in column 33 meets one at the start of the DIZ text and the pair is then
      // taken for the fold mark.
      Multiset prefixes, written_prefixes;
      for (const StartEntryModel& entry : start.entries) {
        if (!NamePasses(entry.line, s.StartNameAt) || !s.AddDate.empty() ||
            entry.line.find(TwoFF) != std::string::npos ||
            (s.StartIsEkd && entry.line.size() < 36) ||
            (entry.line.size() >= 33 && entry.line[32] == '\xff')) {
          continue;
        }
        ++prefixes[Fit(entry.line, 33)];
      }
      for (const std::string& line : lines) ++written_prefixes[line.substr(0, 33)];
      for (const auto& [prefix, count] : prefixes) {
        if (written_prefixes[prefix] < count) {
          report += "entry columns 1 to 33 missing: " + Shown(prefix) + "\n";
        }
      }
    }
  }
  if (!report.empty()) {
    report += "settings: conversion " + std::to_string(s.ConvertFields) + ", DIZ " +
              std::to_string(s.StartUseDiz) + ", combine " + std::to_string(s.CombineExtended) +
              ", before name " + std::to_string(s.ExtendedBeforeName) + ", no extended " +
              std::to_string(s.NoExtended) + ", EKD start " + std::to_string(s.StartIsEkd) +
              ", by date " + std::to_string(s.TargetSortedByDate) + ", LineLen " +
              std::to_string(len) + "\n";
  }
  return report;
}

}  // namespace fuzz
