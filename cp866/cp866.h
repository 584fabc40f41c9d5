// Code page 866: the character set of every text this system shows or stores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// The Unicode character of a CP866 byte, as iconv's CP866 maps it
// (00h..7Fh are ASCII, control codes included).
char32_t ToUnicode(std::uint8_t byte);

// The character a PC screen shows for a byte in a text cell: as ToUnicode,
// but the control codes 01h..1Fh and 7Fh are the PC's symbol glyphs and 00h is a blank.
char32_t GlyphToUnicode(std::uint8_t byte);

// The CP866 byte of a Unicode character, or -1 when the code page lacks it.
int FromUnicode(char32_t ch);

// CP866 bytes to UTF-8 text.
std::string ToUtf8(std::string_view bytes);
// The same, appended to `out`.
void AppendToUtf8(std::string& out, std::string_view bytes);
// CP866 screen bytes to UTF-8, control codes as their screen glyphs.
std::string GlyphsToUtf8(std::string_view bytes);

// UTF-8 text to CP866 bytes; characters the code page lacks become `missing`.
std::string FromUtf8(std::string_view utf8, char missing = '?');
// The same into `out`, which holds at least utf8.size() bytes; the number of
// bytes written.
std::size_t FromUtf8Into(std::string_view utf8, char* out, char missing = '?');

// The system's own texts stand in the source as UTF-8 literals; this gives
// their CP866 bytes.
inline std::string Text(std::string_view utf8) { return FromUtf8(utf8); }

// Appends the UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t ch);

// Decodes one UTF-8 character starting at `pos`, advancing `pos`.
// Returns U+FFFD for a malformed sequence (one byte consumed).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace cp866
