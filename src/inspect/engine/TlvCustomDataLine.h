#pragma once
// One row of a custom inspect window: a data line naming a device value (device, address, data
// type, size, display, access, label), a title, a blank row or a group marker. A data line
// keeps the bytes last read from its device, turns them into the text of the Value column and
// turns an edited text back into bytes. It holds and converts only; the pane talks to devices.
//
// Every conversion stays within the line's size: the file parser refuses integer, float and IP
// lines whose size is not 4 and HEX lines below 4, and the conversions check it again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TlvCustomDataLine {
public:
    // Data types (the OLE Automation variant numbers the files were made for).
    enum DataType : std::uint16_t {
        kNoType = 0,
        kSigned = 3,
        kFloat = 4,
        kText = 8,
        kBoolean = 11,
        kUnsigned = 19,
        kByteArray = 8209,
    };
    // Display forms.
    enum Display : int {
        kOwnFormat = 0,
        kInt = 1,
        kUint = 2,
        kFloatDisplay = 3,
        kTextDisplay = 4,
        kVersion = 5,
        kHex = 6,
        kIp = 7,
        kMac = 8,
        kElapsedTime = 9,
    };
    enum Access : int { kReadable = 1, kWritable = 2 };

    static constexpr int kDefaultSize = 4;
    static constexpr int kMaxSize = 1024;
    static constexpr int kNotConnected = -9;  // last result of a line whose device had no client

    // A blank row.
    TlvCustomDataLine();
    // A data line.
    TlvCustomDataLine(std::string deviceName, std::uint32_t address, std::uint16_t dataType, int size, int display,
                      int access, std::string label);
    // A title.
    explicit TlvCustomDataLine(std::string label);
    // A group marker.
    static TlvCustomDataLine Marker(bool begin);

    // Every member of the other line but its value bytes; the copy has none.
    void Copy(const TlvCustomDataLine& other);

    const std::string& GetDeviceName() const { return m_deviceName; }
    std::uint32_t GetAddress() const { return m_address; }
    void SetAddress(std::uint32_t address) { m_address = address; }
    std::uint16_t GetDataType() const { return m_dataType; }
    int GetSize() const { return m_size; }
    int GetDisplay() const { return m_display; }
    int GetAccess() const { return m_access; }
    bool IsReadable() const { return (m_access & kReadable) != 0; }
    bool IsWritable() const { return (m_access & kWritable) != 0; }
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(std::string label) { m_label = std::move(label); }
    const std::string& GetTrueText() const { return m_trueText; }
    const std::string& GetFalseText() const { return m_falseText; }
    void SetBooleanTexts(std::string trueText, std::string falseText);
    const std::string& GetOwnFormat() const { return m_ownFormat; }
    void SetOwnFormat(std::string format) { m_ownFormat = std::move(format); }
    bool HasNoValue() const { return m_noValue; }
    bool IsBeginMarker() const { return m_beginMarker; }
    bool IsEndMarker() const { return m_endMarker; }
    bool IsMarker() const { return m_beginMarker || m_endMarker; }
    // A data line in the device's memory map (titles, blank rows and markers have address 0).
    bool HasAddress() const { return m_address != 0; }

    // The result of the last read or write: 1 success, kNotConnected, else a result code;
    // empty before the first.
    const std::optional<int>& GetLastResult() const { return m_lastResult; }
    void SetLastResult(int result) { m_lastResult = result; }

    // The value bytes (size + 1, the last always 0); null while there are none.
    const std::uint8_t* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    // Copies size bytes; false (nothing changed) for null bytes or a size of 0.
    bool SetData(const std::uint8_t* bytes);

    // The Value column text.
    std::string GetValueText() const;

    // Converts an edited text into the value bytes; false (bytes unchanged) when it does not
    // convert. A size of 0 succeeds without change.
    bool ParseValue(const std::string& text);
    // The same into new bytes of the line's size, the line untouched; empty when it does not
    // convert, with the reason in `reason` when given. A HEX edit replaces only the first four
    // bytes of the line's own. A number the line cannot hold (an integer beyond its bytes, a
    // negative one on an unsigned line, a float beyond the single range, infinity, NaN) and an
    // IP text that is no address and resolves to none are refused, never written cut or as 0.
    std::optional<std::vector<std::uint8_t>> ConvertValue(const std::string& text, std::string* reason = nullptr) const;

    // Reasons an edit is refused.
    static constexpr const char* kNotAFloat = "not a number a single float holds";
    static constexpr const char* kNotAHexWord = "not a hexadecimal number from 0 to FFFFFFFF";
    static constexpr const char* kNotANumberOfTheFormat = "not a number of the line's format from 0 to FFFFFFFF";
    static constexpr const char* kNotAnAddress = "not an IP address or a host name that resolves";
    static constexpr const char* kNotWritableAsText = "this line's display cannot be written";

private:
    std::optional<std::vector<std::uint8_t>> Convert(const std::string& text, std::string& reason) const;
    std::string IntegerText(std::uint32_t value) const;

    std::uint32_t m_address = 0;
    std::uint16_t m_dataType = kNoType;
    int m_size = kDefaultSize;
    int m_display = kOwnFormat;
    int m_access = 0;
    std::string m_label;
    std::string m_trueText = "True";
    std::string m_falseText = "False";
    std::string m_ownFormat;
    bool m_noValue = false;
    bool m_beginMarker = false;
    bool m_endMarker = false;
    std::optional<int> m_lastResult;
    std::string m_deviceName;
    std::vector<std::uint8_t> m_data;
};
