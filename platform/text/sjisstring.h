#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Document text: code page 932 bytes. A type of its own so that it is never
// mixed with QString by accident; bytes are always read as unsigned.
class SjisString {
public:
    static constexpr std::size_t npos = std::string::npos;

    SjisString() = default;
    explicit SjisString(std::string bytes) : m_bytes(std::move(bytes)) {}
    explicit SjisString(std::string_view bytes) : m_bytes(bytes) {}
    // ASCII literals only; anything else goes through the conversion module.
    explicit SjisString(const char* ascii) : m_bytes(ascii) {}
    SjisString(std::size_t count, char byte) : m_bytes(count, byte) {}

    static SjisString fromBytes(const void* data, std::size_t size)
    {
        return SjisString(std::string(static_cast<const char*>(data), size));
    }

    std::size_t size() const { return m_bytes.size(); }
    std::size_t length() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    void clear() { m_bytes.clear(); }
    void reserve(std::size_t n) { m_bytes.reserve(n); }
    void resize(std::size_t n, char fill = '\0') { m_bytes.resize(n, fill); }

    std::uint8_t operator[](std::size_t i) const { return static_cast<std::uint8_t>(m_bytes[i]); }
    std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(m_bytes.at(i)); }
    void set(std::size_t i, std::uint8_t b) { m_bytes[i] = static_cast<char>(b); }

    const char* data() const { return m_bytes.data(); }
    char* data() { return m_bytes.data(); }
    std::string_view view() const { return m_bytes; }
    const std::string& bytes() const { return m_bytes; }
    std::string& bytes() { return m_bytes; }

    SjisString substr(std::size_t pos, std::size_t n = npos) const { return SjisString(m_bytes.substr(pos, n)); }
    SjisString mid(std::size_t pos, std::size_t n = npos) const
    {
        if (pos >= m_bytes.size())
            return {};
        return SjisString(m_bytes.substr(pos, n));
    }

    SjisString& append(const SjisString& s) { m_bytes.append(s.m_bytes); return *this; }
    SjisString& append(std::string_view s) { m_bytes.append(s); return *this; }
    SjisString& append(char c) { m_bytes.push_back(c); return *this; }
    SjisString& appendByte(std::uint8_t b) { m_bytes.push_back(static_cast<char>(b)); return *this; }
    SjisString& operator+=(const SjisString& s) { return append(s); }
    SjisString& operator+=(char c) { return append(c); }
    SjisString& insert(std::size_t pos, const SjisString& s) { m_bytes.insert(pos, s.m_bytes); return *this; }
    SjisString& erase(std::size_t pos, std::size_t n = npos) { m_bytes.erase(pos, n); return *this; }
    SjisString& replace(std::size_t pos, std::size_t n, const SjisString& s)
    {
        m_bytes.replace(pos, n, s.m_bytes);
        return *this;
    }

    // Byte search; callers that need character starts use the helpers below.
    std::size_t findBytes(std::string_view needle, std::size_t from = 0) const { return m_bytes.find(needle, from); }

    friend SjisString operator+(SjisString a, const SjisString& b) { return a.append(b); }
    friend bool operator==(const SjisString& a, const SjisString& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const SjisString& a, const SjisString& b) { return a.m_bytes != b.m_bytes; }
    friend bool operator<(const SjisString& a, const SjisString& b) { return a.m_bytes < b.m_bytes; }

private:
    std::string m_bytes;
};

// Lead bytes of a double-byte character in code page 932.
constexpr bool IsSjisLead(std::uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Bytes that may follow a lead byte as the second byte of a character.
constexpr bool IsSjisTrail(std::uint8_t b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length in bytes of the character starting at pos (1 or 2; 1 for a lead at the end).
inline std::size_t SjisCharLength(std::string_view s, std::size_t pos)
{
    if (pos + 1 < s.size() && IsSjisLead(static_cast<std::uint8_t>(s[pos])))
        return 2;
    return 1;
}

// Whether pos is the start of a character (not a trail byte), scanning from the start.
inline bool IsSjisCharStart(std::string_view s, std::size_t pos)
{
    std::size_t i = 0;
    while (i < pos)
        i += SjisCharLength(s, i);
    return i == pos;
}
