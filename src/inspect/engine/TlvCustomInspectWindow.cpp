/*
 * Builds a custom inspect window from a text description: LoadText cuts the bytes into line
 * pieces, Prepare turns each piece's delimiters into TABs, and ParseLine sends it by keyword to a
 * setting, a category or blank line, a group marker, a counter definition or a data line. Data
 * lines that pass the size and display limits join m_lines, and their device names become keys of
 * m_devices with no client; the I/O code fills and clears those clients for each operation. A
 * group is expanded when its ENDGROUP is reached, by copying the lines between the markers at
 * shifted addresses, while counters are expanded into labels only once the whole text is read.
 * Problems gather in m_problems, tagged with the current line number.
 */
#include "inspect/engine/TlvCustomInspectWindow.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "framework/util/NetworkUtils.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTab = '\t';

// ASCII only, with no locale: 'a' minus 32 is 'A', and any other byte is left as it is.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The text after the keyword's first occurrence.
std::string After(const std::string& line, std::string_view keyword) {
    // Callers first check with Contains that the keyword is present.
    return line.substr(line.find(keyword) + keyword.size());
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Gives 0 to 15, or -1 for a byte that is no hex digit; ScanNumber uses it for decimal too and
// rejects any digit at or above the base.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number as scanf reads "%d" or "%X" at the start of the text (blanks, a sign, for hex an
// optional 0x, digits), held within the 64-bit range; false when no digit is there.
bool ScanNumber(std::string_view text, bool hex, std::int64_t& value, std::size_t* end = nullptr) {
    // Example: "  -0x1F" with hex skips the blanks, takes the sign, skips "0x" and reads 1F,
    // giving -31. The "0x" is skipped only when a hex digit follows it, so "0x" alone reads as 0.
    // When end is given it is set even on failure, to where the scan stopped.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (hex && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    const int base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    bool any = false;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 62;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base) break;
        magnitude = std::min<std::uint64_t>(magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit), kLimit);
        any = true;
    }
    if (end) *end = i;
    if (!any) return false;
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Example: 5000000000 becomes INT32_MAX, and -5000000000 becomes INT32_MIN.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// "%f" as scanf reads it: blanks, then a decimal number.
bool ScanFloat(std::string_view text, float& value, std::size_t* end) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // std::from_chars takes no leading plus sign, so it is skipped here; only invalid_argument
    // counts as no number.
    if (i < text.size() && text[i] == '+') ++i;
    double number = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), number);
    if (result.ec == std::errc::invalid_argument) return false;
    *end = static_cast<std::size_t>(result.ptr - text.data());
    value = static_cast<float>(number);
    return true;
}

// The pieces between TABs; runs of TABs (and TABs at either end) separate no empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t first = line.find_first_not_of(kTab, start);
        if (first == std::string::npos) break;
        // find gives npos for the last field, and min turns that into the line's end.
        const std::size_t end = std::min(line.find(kTab, first), line.size());
        fields.push_back(line.substr(first, end - first));
        start = end;
    }
    return fields;
}

// Fixed notation with six decimals, as printf "%f" writes it: 1.5f gives "1.500000". The buffer is
// large enough for the widest float in fixed form.
std::string FloatText(float value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

bool HasCustomWindowExtension(const fs::path& path) {
    // The extension is compared in upper case, so "x.ciw" and "x.CIW" both match.
    return Upper(path.extension().string()) == ".CIW";
}

// An error ends the listing without a report, so a missing folder gives an empty list; entries
// whose type cannot be read are skipped. The list is sorted by path, so windows load in a fixed
// order.
std::vector<std::string> CustomWindowFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && HasCustomWindowExtension(it->path())) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// The menu text is the file's path until a MENU= line replaces it.
TlvCustomInspectWindow::TlvCustomInspectWindow(std::string path) : m_path(std::move(path)), m_menuText(m_path) {}

TlvCustomInspectWindow::~TlvCustomInspectWindow() = default;

// The device names stay as keys; only their clients are dropped, so the next operation connects
// the same set of devices again.
void TlvCustomInspectWindow::DetachClients() {
    for (auto& [name, client] : m_devices) client.reset();
}

// Text that is not a valid IPv4 address gives nullptr and caches nothing. Otherwise one connection
// is made per distinct address text, using the window's time-out and port, and later calls return
// that same connection.
std::shared_ptr<TlvDeviceConnection> TlvCustomInspectWindow::AddressConnection(const std::string& address) {
    std::string error;
    if (!ValidateIpv4Text(address, error)) return nullptr;
    auto& connection = m_addressConnections[address];
    if (!connection)
        connection = std::make_shared<TlvEthernetConnection>(address, kAddressTimeoutMs, address, m_addressPort);
    return connection;
}

bool TlvCustomInspectWindow::Load() {
    if (m_path.empty()) return false;
    // Binary mode keeps carriage returns, and LoadText drops them itself.
    std::ifstream file(m_path, std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadText(bytes);
}

// Returns whether any line was recognised. A line longer than a piece is parsed as several pieces,
// and the line number advances only on the piece that ends with the line feed. Counters are
// applied after every line is read, so a counter defined after a label still expands in it.
bool TlvCustomInspectWindow::LoadText(std::string_view bytes) {
    // Pieces as a line-by-line text read takes them: up to and with a line feed, at most 510
    // characters (a carriage return before a line feed is not counted).
    m_lineNumber = 1;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::string piece;
        bool endsLine = false;
        while (i < bytes.size() && piece.size() < kReadPiece) {
            const char c = bytes[i++];
            // For a CR LF pair the CR is dropped and the LF kept, so the pair counts as one
            // character.
            if (c == '\r' && i < bytes.size() && bytes[i] == '\n') continue;
            piece.push_back(c);
            if (c == '\n') {
                endsLine = true;
                break;
            }
        }
        piece.resize(std::min(piece.size(), piece.find('\0')));  // a zero byte ends the text
        // A piece that starts with ';' is a comment and is not parsed.
        if (!piece.empty() && piece[0] != ';') {
            const std::string prepared = Prepare(piece);
            if (!prepared.empty()) ParseLine(prepared);
        }
        if (endsLine) ++m_lineNumber;
    }
    ApplyCounters();
    return m_recognised;
}

// Example with ',' as delimiter: A, "x,y" ,B becomes A,"x,y",B after the first pass and A TAB x,y
// TAB B after the second. With a blank as delimiter, "a  b" gives a single TAB between a and b.
std::string TlvCustomInspectWindow::Prepare(const std::string& raw) const {
    // Blanks outside quotes: separators (runs as one TAB) when the delimiter is a blank,
    // else removed.
    std::string first;
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') quoted = !quoted;
        if (c == ' ' && !quoted) {
            // Only the first blank of a run writes a TAB, so a run separates just one pair of
            // fields.
            if (m_delimiter == ' ' && (i == 0 || raw[i - 1] != ' ')) first.push_back(kTab);
            continue;
        }
        first.push_back(c);
    }
    // Quotes go; delimiters outside quotes become TABs; line ends go.
    std::string prepared;
    quoted = false;
    for (const char c : first) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        prepared.push_back(!quoted && c == m_delimiter ? kTab : c);
    }
    return prepared;
}

// The line number is only meaningful while LoadText runs, since it sets and advances it.
void TlvCustomInspectWindow::AddProblem(const std::string& text) {
    m_problems.push_back("File problem at line " + std::to_string(m_lineNumber) + ": " + text);
}

// The cap is reported once, however many lines follow. The false return lets callers skip the
// state that would go with the line.
bool TlvCustomInspectWindow::AddLine(TlvCustomDataLine line) {
    if (m_lines.size() >= kMaxLines) {
        if (!m_linesDropped) AddProblem("the window has 10000 lines; this line and those after it are left out");
        m_linesDropped = true;
        return false;
    }
    m_lines.push_back(std::move(line));
    return true;
}

// Keywords are matched anywhere in the line, with case kept, and the first match in this order
// wins: a data line whose label holds "MENU=" is taken as a menu line. DELIM= changes only the
// lines after it, since Prepare reads the current delimiter. IVAR= and FVAR= count as recognised
// only when DefineCounter accepts them.
void TlvCustomInspectWindow::ParseLine(const std::string& line) {
    if (Contains(line, "DELIM=")) {
        // SPACE is tested before COMMA and TAB; a DELIM= line with none of them keeps the
        // delimiter but still counts as recognised.
        if (Contains(line, "SPACE")) m_delimiter = ' ';
        else if (Contains(line, "COMMA")) m_delimiter = ',';
        else if (Contains(line, "TAB")) m_delimiter = kTab;
        m_recognised = true;
    } else if (Contains(line, "MENU=")) {
        m_menuText = After(line, "MENU=");
        m_hasMenuLine = true;
        m_recognised = true;
    } else if (Contains(line, "DEFDEVICENAME=")) {
        m_defaultDevice = After(line, "DEFDEVICENAME=");
        m_recognised = true;
    } else if (Contains(line, "CATEGORY=")) {
        std::string title = After(line, "CATEGORY=");
        static constexpr std::string_view kDefault = "%DEFDEVICENAME%";
        // Uses the default device set so far. The search resumes after the inserted name, so a
        // name that itself contains the pattern cannot loop.
        for (std::size_t at = title.find(kDefault); at != std::string::npos; at = title.find(kDefault, at)) {
            title.replace(at, kDefault.size(), m_defaultDevice);
            at += m_defaultDevice.size();
        }
        AddLine(TlvCustomDataLine(std::move(title)));
        m_recognised = true;
    } else if (Contains(line, "BLANK=")) {
        AddLine(TlvCustomDataLine());
        m_recognised = true;
    } else if (Contains(line, "BEGINGROUP=")) {
        BeginGroup(line);
        m_recognised = true;
    } else if (Contains(line, "ENDGROUP=")) {
        EndGroup();
        m_recognised = true;
    } else if (Contains(line, "IVAR=")) {
        DefineCounter(line, false);
    } else if (Contains(line, "FVAR=")) {
        DefineCounter(line, true);
    } else {
        ParseDataLine(line);
    }
}

// Fields are device, hex address, type with an optional ";size", display with optional true and
// false texts, access and label; fields beyond the sixth are ignored. A line of fewer fields is
// neither recognised nor reported.
void TlvCustomInspectWindow::ParseDataLine(const std::string& line) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() < 6) return;  // not a data line

    std::string device = Upper(fields[0]);
    // Only the device field is upper-cased; DEFAULT takes the default name as written, as set so
    // far.
    if (device == "DEFAULT") device = m_defaultDevice;

    std::int64_t address = 0;
    std::size_t end = 0;
    // Only the start of the field must be a number; anything after it is ignored.
    if (!ScanNumber(fields[1], true, address, &end)) {
        AddProblem("the address \"" + fields[1] + "\" is not a hexadecimal number");
        return;
    }

    const std::string type = Upper(fields[2]);
    std::uint16_t dataType = TlvCustomDataLine::kNoType;
    // UINT is tested before INT because "UINT" contains "INT". A type naming none of these words
    // stays kNoType.
    if (Contains(type, "UINT")) dataType = TlvCustomDataLine::kUnsigned;
    else if (Contains(type, "INT")) dataType = TlvCustomDataLine::kSigned;
    else if (Contains(type, "FLOAT")) dataType = TlvCustomDataLine::kFloat;
    else if (Contains(type, "BOOL")) dataType = TlvCustomDataLine::kBoolean;
    else if (Contains(type, "TEXT")) dataType = TlvCustomDataLine::kText;
    else if (Contains(type, "BYTE")) dataType = TlvCustomDataLine::kByteArray;
    std::int64_t size = TlvCustomDataLine::kDefaultSize;
    // Example: "TEXT;16" gives size 16. A size that does not scan keeps kDefaultSize.
    if (const auto semicolon = type.find(';'); semicolon != std::string::npos) {
        std::int64_t given = 0;
        if (ScanNumber(std::string_view(type).substr(semicolon + 1), false, given)) size = given;
    }

    const std::string& displayField = fields[3];
    std::string displayPart = displayField;
    std::string trueText = "True", falseText = "False";
    // Both semicolons are needed: "BOOL;On;Off" gives the texts "On" and "Off" and the display
    // part "BOOL;On". With a single semicolon the whole field is the display part, and the texts
    // stay True and False.
    const auto first = displayField.find(';');
    const auto second = first == std::string::npos ? std::string::npos : displayField.find(';', first + 1);
    if (second != std::string::npos) {
        trueText = displayField.substr(first + 1, second - first - 1);
        falseText = displayField.substr(second + 1);
        displayPart = displayField.substr(0, second);
    }
    const std::string upperDisplay = Upper(displayPart);
    int display = TlvCustomDataLine::kOwnFormat;
    // The first word found wins, so UINT again comes before INT. With no match the display part
    // becomes the line's own format (see SetOwnFormat below).
    static constexpr std::pair<std::string_view, int> kDisplays[] = {
        {"UINT", TlvCustomDataLine::kUint}, {"INT", TlvCustomDataLine::kInt},
        {"FLOAT", TlvCustomDataLine::kFloatDisplay}, {"TEXT", TlvCustomDataLine::kTextDisplay},
        {"HEX", TlvCustomDataLine::kHex}, {"IP", TlvCustomDataLine::kIp},
        {"VER", TlvCustomDataLine::kVersion}, {"MAC", TlvCustomDataLine::kMac},
        {"DHMSTIME", TlvCustomDataLine::kElapsedTime}};
    for (const auto& [word, number] : kDisplays) {
        if (Contains(upperDisplay, word)) {
            display = number;
            break;
        }
    }

    // Limits: a line outside them is refused, so no conversion can pass the line's bytes.
    std::string refusal;
    if (displayPart.size() > kMaxDisplayPart) {
        refusal = "the display \"" + displayPart + "\" is longer than 15 characters";
    } else if (trueText.size() > kMaxBooleanText || falseText.size() > kMaxBooleanText) {
        refusal = "a true or false text is longer than 31 characters";
    } else if (size < 1 || size > TlvCustomDataLine::kMaxSize) {
        refusal = "the size " + std::to_string(size) + " is not within 1 to 1024";
    } else if ((dataType == TlvCustomDataLine::kSigned || dataType == TlvCustomDataLine::kUnsigned ||
                dataType == TlvCustomDataLine::kFloat) && size != 4) {
        refusal = "INT, UINT and FLOAT values need size 4";
    } else if (display == TlvCustomDataLine::kIp && size != 4) {
        refusal = "IP display needs size 4";
    } else if (display == TlvCustomDataLine::kHex && size < 4) {
        refusal = "HEX display needs size 4 or more";
    }
    if (!refusal.empty()) {
        AddProblem(refusal);
        return;
    }

    // Any R or W anywhere in the field counts, so "RW" gives both bits.
    const std::string access = Upper(fields[4]);
    int accessBits = 0;
    if (Contains(access, "R")) accessBits |= TlvCustomDataLine::kReadable;
    if (Contains(access, "W")) accessBits |= TlvCustomDataLine::kWritable;

    TlvCustomDataLine data(device, static_cast<std::uint32_t>(address), dataType, static_cast<int>(size), display,
                           accessBits, fields[5]);
    data.SetBooleanTexts(trueText, falseText);
    if (display == TlvCustomDataLine::kOwnFormat) data.SetOwnFormat(displayPart);
    m_recognised = true;
    // A line refused by the cap is still counted as recognised, but it neither makes the window
    // writable nor registers its device.
    if (!AddLine(std::move(data))) return;
    if (accessBits & TlvCustomDataLine::kWritable) m_writable = true;
    // try_emplace leaves an existing device entry as it is, so each name appears once however many
    // lines use it.
    m_devices.try_emplace(device);
}

// Expects ADDRINC:<number>, followed by a comma, and ITERATIONS:<number> in either order. A number
// is read as hex when its text holds an X: "ADDRINC:0x10,ITERATIONS:4" gives an increment of 16
// and 4 iterations. A number that does not scan stays 0 and opens no group.
void TlvCustomInspectWindow::BeginGroup(std::string line) {
    line = Upper(std::move(line));
    static constexpr std::string_view kIncrement = "ADDRINC:", kIterations = "ITERATIONS:";
    if (!Contains(line, kIncrement) || !Contains(line, kIterations)) return;

    const std::string iterationsText = After(line, kIterations);
    std::int64_t scanned = 0;
    ScanNumber(iterationsText, Contains(iterationsText, "X"), scanned);
    const std::int32_t iterations = Clamp32(scanned);

    const std::string incrementRest = After(line, kIncrement);
    const auto comma = incrementRest.find(',');
    if (comma == std::string::npos) return;
    const std::string incrementText = incrementRest.substr(0, comma);
    scanned = 0;
    ScanNumber(incrementText, Contains(incrementText, "X"), scanned);
    const std::int32_t increment = Clamp32(scanned);

    // A line that opens no group leaves an open group's repetition as it was.
    if (iterations <= 0 || increment <= 0) return;
    if (iterations > kMaxIterations) {
        AddProblem("a group of " + std::to_string(iterations) + " iterations is more than 4096; no group is made");
        return;
    }
    // The begin marker goes in before the group state is set, so a full window opens no group.
    if (!AddLine(TlvCustomDataLine::Marker(true))) return;
    m_iterations = iterations;
    m_addressIncrement = increment;
    m_groupOpen = true;
}

// Example: two lines at A and B between the markers, 3 iterations and increment 0x10, add A+0x10,
// B+0x10, A+0x20, B+0x20 after the end marker. The markers themselves are not copied. The end
// marker is added even when no copies are made.
void TlvCustomInspectWindow::EndGroup() {
    if (!m_groupOpen) {
        AddProblem("ENDGROUP without an open group is ignored");
        return;
    }
    m_groupOpen = false;
    std::size_t begin = m_lines.size();
    while (begin > 0 && !m_lines[begin - 1].IsBeginMarker()) --begin;
    if (!AddLine(TlvCustomDataLine::Marker(false))) return;
    const std::size_t end = m_lines.size() - 1;  // the end marker
    const std::size_t count = end - begin;
    if (count == 0 || m_iterations <= 1) return;
    const auto copies = static_cast<std::size_t>(m_iterations - 1);
    // Dividing the free room by the count keeps count times copies from overflowing.
    if (m_lines.size() > kMaxLines || copies > (kMaxLines - m_lines.size()) / count) {
        AddProblem("the group's copies would take the window past 10000 lines; they are not made");
        return;
    }
    m_lines.reserve(m_lines.size() + count * copies);
    for (std::size_t k = 1; k <= copies; ++k) {
        for (std::size_t i = begin; i < end; ++i) {
            TlvCustomDataLine copy;
            copy.Copy(m_lines[i]);
            if (copy.HasAddress())
                copy.SetAddress(copy.GetAddress() +
                                static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(m_addressIncrement));
            m_lines.push_back(std::move(copy));
        }
    }
}

// Example: "IVAR=N(1,2)" defines N starting at 1 with step 2, so the successive %N% in labels read
// 1, 3, 5. The name is everything before '(', untrimmed; the closing parenthesis is not checked.
// The cap is tested before the text is parsed.
void TlvCustomInspectWindow::DefineCounter(const std::string& line, bool isFloat) {
    if ((isFloat ? m_floatCounters.size() : m_intCounters.size()) >= kMaxCounters) {
        AddProblem("more than 1000 counters of a kind; this one is ignored");
        return;
    }
    const std::string rest = After(line, isFloat ? "FVAR=" : "IVAR=");
    const auto open = rest.find('(');
    if (open == std::string::npos) return;
    const std::string name = rest.substr(0, open);
    const std::string_view numbers = std::string_view(rest).substr(open + 1);
    std::size_t end = 0, secondEnd = 0;
    if (isFloat) {
        float start = 0, step = 0;
        // end must point at a comma inside the text before the second number is read.
        if (!ScanFloat(numbers, start, &end) || end >= numbers.size() || numbers[end] != ',' ||
            !ScanFloat(numbers.substr(end + 1), step, &secondEnd))
            return;
        m_floatCounters.push_back({name, start, step});
    } else {
        std::int64_t start = 0, step = 0;
        if (!ScanNumber(numbers, false, start, &end) || end >= numbers.size() || numbers[end] != ',' ||
            !ScanNumber(numbers.substr(end + 1), false, step))
            return;
        m_intCounters.push_back({name, Clamp32(start), Clamp32(step)});
    }
    m_recognised = true;
}

// Counters advance in line order, one step per occurrence, so two %N% in one label take
// consecutive values. Each counter's value changes as it is used, so a second call would continue
// from there.
void TlvCustomInspectWindow::ApplyCounters() {
    if (m_intCounters.empty() && m_floatCounters.empty()) return;
    // Each label is read once, every "%name%" looked up: a window of many counters and long
    // labels must not cost counters times labels. Of counters sharing a name the first defined
    // takes the occurrences, integer counters before float ones.
    struct Counter {
        bool isFloat;
        std::size_t index;
    };
    // The keys view the names stored in the counter vectors, which do not change size while the
    // map is in use.
    std::unordered_map<std::string_view, Counter> counters;
    for (std::size_t i = 0; i < m_intCounters.size(); ++i) counters.try_emplace(m_intCounters[i].name, Counter{false, i});
    for (std::size_t i = 0; i < m_floatCounters.size(); ++i)
        counters.try_emplace(m_floatCounters[i].name, Counter{true, i});
    auto nextText = [this](const Counter& counter) {
        if (counter.isFloat) {
            FloatCounter& c = m_floatCounters[counter.index];
            std::string text = FloatText(c.value);
            c.value += c.step;
            return text;
        }
        IntCounter& c = m_intCounters[counter.index];
        std::string text = std::to_string(c.value);
        // The sum is taken in unsigned 32-bit, so INT32_MAX plus 1 wraps to INT32_MIN.
        c.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.value) + static_cast<std::uint32_t>(c.step));
        return text;
    };
    for (TlvCustomDataLine& line : m_lines) {
        if (line.HasNoValue() || line.IsMarker()) continue;
        const std::string& label = line.GetLabel();
        if (label.find('%') == std::string::npos) continue;
        std::string expanded;
        expanded.reserve(label.size());
        std::size_t at = 0;
        while (at < label.size()) {
            const std::size_t open = label.find('%', at);
            const std::size_t close = open == std::string::npos ? open : label.find('%', open + 1);
            // A '%' with no closing '%' after it is copied along with the rest of the label.
            if (close == std::string::npos) {
                expanded.append(label, at, std::string::npos);
                break;
            }
            expanded.append(label, at, open - at);
            const auto found = counters.find(std::string_view(label).substr(open + 1, close - open - 1));
            if (found == counters.end()) {
                // Not a counter: the closing sign may open the next name.
                expanded.push_back('%');
                at = open + 1;
                continue;
            }
            expanded += nextText(found->second);
            at = close + 1;
        }
        line.SetLabel(std::move(expanded));
    }
}

// Every file found gets a window, whether or not Load succeeds or recognises anything. The program
// folder itself is searched only when the "custom" subfolder yields no file.
std::vector<std::unique_ptr<TlvCustomInspectWindow>> LoadCustomInspectWindows(const std::string& programFolder) {
    std::vector<std::string> files = CustomWindowFiles(fs::path(programFolder) / "custom");
    if (files.empty()) files = CustomWindowFiles(fs::path(programFolder));
    std::vector<std::unique_ptr<TlvCustomInspectWindow>> windows;
    for (std::string& file : files) {
        windows.push_back(std::make_unique<TlvCustomInspectWindow>(std::move(file)));
        windows.back()->Load();
    }
    return windows;
}
