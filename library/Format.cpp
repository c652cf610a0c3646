/*
 * Builds message text from a format and typed arguments. Format walks the format once: ReadSpec
 * takes each specifier apart, Convert renders the next argument, and Format pads the piece to its
 * width. Text arguments pass through Printable while the format's own bytes are copied unchanged,
 * so line ends belong in the format.
 */
#include "library/Format.h"

std::string_view tFormatArg::Text() const {
  // A number used with %s gives an empty text, just as Number gives 0 for a text.
  return kind_ == Kind::Text ? text_ : std::string_view();
}

namespace {

bool IsControl(char c) {
  // Where char is signed, bytes from 128 up are negative and would count as below a blank; the
  // cast keeps code page 866 letters out of the control range.
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte < ' ' && byte != '\t') || byte == 127;
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
  // Only the appended part is changed; what out already held stays as it was.
  std::size_t start = out.size();
  out += text;
  // Every byte is stored, changed or not, so that the compiler takes many at
  // a time: a mod's description may run to megabytes.
  char* const end = out.data() + out.size();
  for (char* at = out.data() + start; at != end; ++at) *at = IsControl(*at) ? '?' : *at;
}

std::string Printable(std::string_view text) {
  std::string out;
  AppendPrintable(out, text);
  return out;
}

std::string IntToStr(int64_t value) {
  return Format("%d", {static_cast<long long>(value)});
}

namespace {

struct Spec {
  bool left = false;
  int width = 0;
  // -1 means that no precision was given, while "%.s" gives 0 and cuts the text to nothing.
  int precision = -1;
  char conversion = 0;
};

// Reads the specifier after a "%" at format[pos]; pos ends after it.
Spec ReadSpec(std::string_view format, std::size_t& pos) {
  Spec spec;
  auto digits = [&](int& out) {
    out = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9')
      out = out * 10 + (format[pos++] - '0');
  };
  if (pos < format.size() && format[pos] == '-') spec.left = true, ++pos;
  digits(spec.width);
  if (pos < format.size() && format[pos] == '.') ++pos, digits(spec.precision);
  // A format that ends inside a specifier leaves conversion at 0, which Convert turns into an
  // empty text.
  if (pos < format.size()) spec.conversion = format[pos++];
  return spec;
}

std::string Digits(uint64_t magnitude, unsigned base) {
  std::string out;
  do {
    // Digits come out lowest first, so each goes in front; the do loop gives "0" for zero.
    out.insert(out.begin(), "0123456789ABCDEF"[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return out;
}

std::string Convert(const Spec& spec, const tFormatArg& arg) {
  switch (spec.conversion) {
    case 's': {
      std::string_view text = arg.Text();
      if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
        text = text.substr(0, spec.precision);
      return Printable(text);
    }
    case 'd': {
      int64_t n = arg.Number();
      // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive value
      // does not fit the signed type.
      uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
      std::string out = Digits(magnitude, 10);
      // The sign is added after the zeros and is not counted in the precision: -5 with "%.2d"
      // gives "-05".
      if (spec.precision > static_cast<int>(out.size()))
        out.insert(0, spec.precision - out.size(), '0');
      return n < 0 ? "-" + out : out;
    }
    case 'x':
    case 'p': {
      uint64_t n = static_cast<uint64_t>(arg.Number());
      // A negative int arrives widened to 64 bits; keeping the low 32 shows -1 as FFFFFFFF and not
      // as 16 digits.
      if (spec.conversion == 'x') n &= 0xFFFFFFFFu;
      std::string out = Digits(n, 16);
      int minimum = spec.conversion == 'p' ? 8 : spec.precision;
      if (minimum > static_cast<int>(out.size())) out.insert(0, minimum - out.size(), '0');
      return out;
    }
    default:
      return {};
  }
}

}  // namespace

std::string Format(std::string_view format, std::span<const tFormatArg> args) {
  std::string out;
  out.reserve(format.size() + 32);
  auto next = args.begin();
  const tFormatArg none{std::string_view()};
  for (std::size_t pos = 0; pos < format.size();) {
    char c = format[pos++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (pos < format.size() && format[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    Spec spec = ReadSpec(format, pos);
    // An unknown conversion also uses up an argument, so the specifiers after it keep their
    // places. Once the arguments run out, none stands in.
    std::string piece = Convert(spec, next != args.end() ? *next++ : none);
    std::size_t pad = spec.width > static_cast<int>(piece.size()) ? spec.width - piece.size() : 0;
    if (!spec.left) out.append(pad, ' ');
    out += piece;
    if (spec.left) out.append(pad, ' ');
  }
  return out;
}
