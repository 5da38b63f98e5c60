// Writes two large, realistic file directories for the benchmark:
//
//   MASTER  an EKD master directory of 80 columns in date order: a "\EKD" header line, entry
//           lines (name, size ending in column 21, MM-DD-YY date in columns 24 to 31,
//           description from column 34, category code in columns 78 to 80), on about one entry
//           in ten one to three extended lines standing before the entry, and now and then a
//           comment line.
//   UPLOADS an upload listing in a DOS layout that needs conversion: name in columns 1 to 8,
//           extension in columns 10 to 12, size with commas ending in column 23, date MM-DD-YY
//           in columns 25 to 32, description from column 35, on some entries extended lines
//           behind the entry. All names and sizes are valid; dates ascend and overlap the
//           master's range.
//
// Both files end their lines with CR LF. The output depends only on the arguments: the random
// numbers come from a seeded splitmix64, never from the standard library's distributions.
//
// Usage: gen_dirs MASTER UPLOADS MASTER_ENTRIES UPLOAD_ENTRIES [SEED]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int LineLen = 80;
constexpr int FirstYear = 80;  // 1980 .. 1999: two-digit years that sort right
constexpr int LastYear = 99;

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in 0 .. bound-1.
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>((Next() >> 32) * bound >> 32); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};

struct Day {
  char text[9];  // MM-DD-YY and a NUL
  int month;
  int year;
};

std::vector<Day> AllDays() {
  static const int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<Day> days;
  for (int year = FirstYear; year <= LastYear; ++year) {
    for (int month = 1; month <= 12; ++month) {
      int length = MonthDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
      for (int day = 1; day <= length; ++day) {
        Day d{};
        const int fields[3] = {month, day, year};
        for (int f = 0; f < 3; ++f) {
          d.text[f * 3] = static_cast<char>('0' + fields[f] / 10);
          d.text[f * 3 + 1] = static_cast<char>('0' + fields[f] % 10);
          if (f < 2) d.text[f * 3 + 2] = '-';
        }
        d.month = month;
        d.year = year;
        days.push_back(d);
      }
    }
  }
  return days;
}

const char* const MonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};

const char* const NameStems[] = {
    "PKZ",   "ARJ",   "LHA",   "QEDIT", "LIST",  "SHEZ",  "DSK",   "TAPCIS", "TELIX", "QMODEM",
    "PROCOM", "DOOM",  "WOLF",  "KEEN",  "SCORCH", "TETRIS", "CHESS", "GO",    "BRIDGE", "POKER",
    "4DOS",  "NDOS",  "QEMM",  "DESQ",  "CACHE", "FORMAT", "BACKUP", "VIRUS", "SCAN",  "CLEAN",
    "FPROT", "TBAV",  "DIZ",   "BBS",   "RA",    "MAX",   "WILD",  "PCB",   "FIDO",  "BINK",
    "FRONT", "SQUISH", "GIF",   "PCX",   "VPIC",  "CSHOW", "MOD",   "S3M",   "PLAY",  "SB",
    "C",     "PAS",   "ASM",   "BASIC", "TP",    "TC",    "BC",    "QB",    "MASM",  "NASM",
    "EDIT",  "VDE",   "TED",   "ZED",   "WP",    "WS",    "TEX",   "FONT",  "PRN",   "LASER",
    "MOUSE", "JOY",   "GAME",  "UTIL",  "TOOL",  "KIT",   "LIB",   "DRV",   "X",     "Z"};

const char* const Extensions[] = {"ZIP", "ZIP", "ZIP", "ZIP", "ARJ", "ARJ", "LZH", "EXE", "EXE",
                                   "COM", "TXT", "DOC", "GIF", "ARC", "ZOO", "PAK", "SEA", "MOD",
                                   "BAS", "PAS", "C",   "ASM", "LST", "NFO", "1"};

const char* const Categories[] = {"ARC", "UTL", "GAM", "COM", "DOS", "WIN", "GFX", "TXT",
                                   "PRG", "SND", "BBS", "NET", "DSK", "VWR", "EDT", "VIR",
                                   "FNT", "PRN", "EDU", "HAM", "MED", "FIN", "OS2", "UNC"};

const char* const WordList[] = {
    "archiver", "shareware", "freeware", "utility", "viewer", "editor", "game", "adventure",
    "arcade", "version", "update", "fast", "small", "new", "improved", "file", "disk", "text",
    "graphics", "sound", "driver", "for", "DOS", "Windows", "OS/2", "the", "with", "and", "of",
    "a", "BBS", "door", "mailer", "tosser", "fixes", "bugs", "support", "color", "VGA", "EGA",
    "CGA", "Hercules", "mouse", "modem", "terminal", "program", "source", "included", "Turbo",
    "Pascal", "C", "assembler", "library", "font", "printer", "laser", "menu", "system",
    "backup", "restore", "compress", "virus", "scanner", "cleaner", "registered", "demo",
    "player", "tracker", "music", "chess", "cards", "puzzle", "strategy", "3D", "maze", "clock",
    "calendar", "database", "spreadsheet", "word", "processor", "checkbook", "tax", "ham",
    "radio", "weather", "maps", "education", "math", "spelling", "kids", "Bible", "recipes"};

template <typename T, size_t N>
constexpr uint32_t Count(const T (&)[N]) {
  return static_cast<uint32_t>(N);
}

// An 8.3 name: a stem, version digits, sometimes a letter, at most 8 characters.
void MakeName(Random& random, std::string& base, std::string& extension) {
  base = NameStems[random.Below(Count(NameStems))];
  int digits = 1 + static_cast<int>(random.Below(3));
  for (int i = 0; i < digits && base.size() < 8; ++i) {
    base += static_cast<char>('0' + random.Below(10));
  }
  if (base.size() < 8 && random.OneIn(4)) base += static_cast<char>('A' + random.Below(26));
  if (base.size() < 8 && random.OneIn(20)) base += random.OneIn(2) ? '_' : '-';
  if (base.size() > 8) base.resize(8);
  extension = Extensions[random.Below(Count(Extensions))];
}

// Sizes from 100 bytes to 9,999,999 (9 characters with commas), spread over the magnitudes.
std::string MakeSize(Random& random) {
  static const uint32_t Magnitudes[] = {100, 1000, 10000, 100000, 1000000};
  uint32_t low = Magnitudes[random.Below(5)];
  uint32_t value = low + random.Below(low * 9);
  if (value > 9999999) value = 9999999;
  std::string digits = std::to_string(value);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// Words up to about `limit` characters; at least `minimum` characters when the words allow.
std::string MakeText(Random& random, size_t minimum, size_t limit) {
  size_t target = minimum + random.Below(static_cast<uint32_t>(limit - minimum + 1));
  std::string text;
  while (text.size() < target) {
    std::string_view word = WordList[random.Below(Count(WordList))];
    size_t needed = text.size() + (text.empty() ? 0 : 1) + word.size();
    if (needed > limit) break;
    if (!text.empty()) text += ' ';
    text += word;
  }
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

class Output {
 public:
  explicit Output(const char* path) : file_(std::fopen(path, "wb")), path_(path) {
    if (file_ == nullptr) {
      std::perror(path);
      std::exit(1);
    }
    buffer_.reserve(1 << 20);
  }
  ~Output() {
    Flush();
    if (std::fclose(file_) != 0) {
      std::perror(path_);
      std::exit(1);
    }
  }
  void Line(const std::string& text) {
    buffer_ += text;
    buffer_ += "\r\n";
    if (buffer_.size() >= (1 << 20)) Flush();
  }

 private:
  void Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      std::perror(path_);
      std::exit(1);
    }
    buffer_.clear();
  }
  std::FILE* file_;
  const char* path_;
  std::string buffer_;
};

// Places `text` at 1-based `column` of `line`, growing it with blanks as needed.
void Put(std::string& line, int column, std::string_view text) {
  size_t at = static_cast<size_t>(column - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

// A record of 80 columns: text cut or blank-filled to 77, then the three-character code.
std::string Record(std::string text, std::string_view code) {
  text.resize(LineLen - 3, ' ');
  text += code;
  return text;
}

void WriteMaster(const char* path, long entries, Random& random, const std::vector<Day>& days) {
  Output out(path);
  out.Line(Record("\\EKD  Benchmark file area: generated master directory, oldest first", "  ."));
  out.Line(Record("* Archivers, utilities, games and texts of twenty years of uploads", "   "));
  std::string base, extension;
  int last_month_key = -1;
  for (long i = 0; i < entries; ++i) {
    const Day& day = days[static_cast<size_t>(i * static_cast<long>(days.size()) / entries)];
    int month_key = day.year * 12 + day.month;
    if (month_key != last_month_key) {
      last_month_key = month_key;
      out.Line(Record("* Files received in " + std::string(MonthNames[day.month - 1]) + " 19" +
                          std::to_string(day.year),
                      "   "));
    } else if (random.OneIn(2000)) {
      out.Line(Record("* " + MakeText(random, 20, 60), "   "));
    }
    if (random.OneIn(10)) {
      // Date order: the entry's first extended line stands next to the entry line.
      int count = 1 + static_cast<int>(random.Below(3));
      for (int k = 0; k < count; ++k) {
        out.Line(Record(std::string(1 + random.Below(2), ' ') + MakeText(random, 20, 70), "  ."));
      }
    }
    MakeName(random, base, extension);
    std::string line(LineLen - 3, ' ');
    Put(line, 1, base + "." + extension);
    std::string size = MakeSize(random);
    Put(line, 22 - static_cast<int>(size.size()), size);
    Put(line, 24, day.text);
    // Description in columns 34 to 76, so a blank stays before the category code.
    Put(line, 34, MakeText(random, 12, LineLen - 4 - 33));
    line.resize(LineLen - 3, ' ');
    line += Categories[random.Below(Count(Categories))];
    out.Line(line);
  }
}

void WriteUploads(const char* path, long entries, Random& random, const std::vector<Day>& days) {
  Output out(path);
  // The uploads' dates run from a quarter into the master's range to its end.
  const long first_day = static_cast<long>(days.size()) / 4;
  const long span = static_cast<long>(days.size()) - first_day;
  out.Line("* Uploads received " + std::string(days[static_cast<size_t>(first_day)].text) +
           " to " + days.back().text + ", as listed by the upload processor");
  std::string base, extension;
  for (long i = 0; i < entries; ++i) {
    const Day& day = days[static_cast<size_t>(first_day + i * span / entries)];
    MakeName(random, base, extension);
    std::string line;
    Put(line, 1, base);
    Put(line, 10, extension);
    std::string size = MakeSize(random);
    Put(line, 24 - static_cast<int>(size.size()), size);
    Put(line, 25, day.text);
    Put(line, 35, MakeText(random, 10, 45));
    out.Line(line);
    if (random.OneIn(8)) {
      int count = 1 + static_cast<int>(random.Below(2));
      for (int k = 0; k < count; ++k) out.Line(" " + MakeText(random, 15, 60));
    }
  }
}

long ParseCount(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0) {
    std::fprintf(stderr, "gen_dirs: not a count: %s\n", text);
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: gen_dirs MASTER UPLOADS MASTER_ENTRIES UPLOAD_ENTRIES [SEED]\n");
    return 2;
  }
  const long master_entries = ParseCount(argv[3]);
  const long upload_entries = ParseCount(argv[4]);
  const uint64_t seed = argc == 6 ? static_cast<uint64_t>(ParseCount(argv[5])) : 19930112;
  const std::vector<Day> days = AllDays();
  Random master_random(seed);
  Random upload_random(seed ^ 0x5DEECE66Dull);
  WriteMaster(argv[1], master_entries, master_random, days);
  WriteUploads(argv[2], upload_entries, upload_random, days);
  return 0;
}
