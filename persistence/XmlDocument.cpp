/*
 * Reads and writes a small XML dialect in which each element has a name, at most one attribute and
 * one text value. XmlNodeList owns its sub-elements through unique_ptr and keeps a Cursor on the
 * open element; OpenElement and CloseElement build trees both for callers writing documents and
 * for ParseText while scanning. BuildText turns the tree into CR LF lines with an explicit stack.
 * ReadFromText normalises line breaks to CR LF before ParseText scans tags and text runs under the
 * MaxDepth, MaxElements and MaxTextLength limits. DestroyAll frees trees iteratively, so deep
 * nesting never recurses on either side.
 */
#include "persistence/XmlDocument.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

#include "persistence/AtomicFile.h"

namespace quillbury {
namespace {

// Every byte up to 32 counts as blank, so control characters and CR LF are trimmed too; bytes
// above 127 are kept.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

// Replaces every occurrence left to right; the scan resumes after the inserted text, so the
// replacement is never scanned again within this call.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

// A short, printable excerpt of a value for error messages; values can be huge or binary.
std::string Excerpt(std::string_view s) {
  // Shows at most 40 bytes; any byte outside printable ASCII appears as '?', so one UTF-8 letter
  // shows as several.
  constexpr std::size_t kMax = 40;
  std::string out;
  for (const char c : s.substr(0, kMax)) {
    const auto byte = static_cast<unsigned char>(c);
    out += (byte >= 32 && byte < 127) ? c : '?';
  }
  if (s.size() > kMax) out += "...";
  return out;
}

// Returns -1 when c is no digit of base; e.g. 'a' is 10, not below 10, so in base 10 it gives -1.
int DigitValue(char c, int base) {
  int digit = base;  // not a digit
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  return digit < base ? digit : -1;
}

void DestroyAll(std::vector<std::unique_ptr<XmlNode>>& items) {
  // Each element's sub-elements are moved onto this explicit stack before the element itself is
  // freed, so no destructor ever recurses. A lone chain (the deep case) reuses the child vector
  // and allocates nothing.
  std::vector<std::unique_ptr<XmlNode>> pending = std::move(items);
  // A moved-from vector is only valid, not guaranteed empty; clear makes it empty.
  items.clear();
  while (!pending.empty()) {
    std::unique_ptr<XmlNode> node = std::move(pending.back());
    pending.pop_back();
    std::vector<std::unique_ptr<XmlNode>>& children = node->SubNodes.Items;
    if (pending.empty()) {
      // The swap hands node the empty pending vector, so when node is freed at the end of the
      // iteration its own list destructor finds nothing to do.
      pending.swap(children);
    } else {
      for (auto& child : children) pending.push_back(std::move(child));
      children.clear();
    }
  }
}

}  // namespace

// ---- XmlAttribute ----

void XmlAttribute::SetName(std::string_view s) { Name = Trim(s); }

// Every double quote is dropped after trimming, including ones inside the value.
void XmlAttribute::SetValue(std::string_view s) {
  Value.clear();
  for (const char c : Trim(s)) {
    if (c != '"') Value += c;
  }
}

// ---- XmlNodeList ----

XmlNodeList::~XmlNodeList() { DestroyAll(Items); }

// Each XmlNode's own list starts with its Cursor on that node, so calling this on an element's
// SubNodes adds a child of it; on TopLevel a null Cursor adds a top-level element. The new element
// stays the Cursor until CloseElement moves it back to the parent.
XmlNode& XmlNodeList::OpenElement(std::string_view tagText) {
  auto node = std::make_unique<XmlNode>(Cursor);
  node->ParseTag(tagText);
  XmlNode& added =
      Cursor != nullptr ? Cursor->SubNodes.Append(std::move(node)) : Append(std::move(node));
  Cursor = &added;
  return added;
}

void XmlNodeList::CloseElement() {
  if (Cursor == nullptr) throw XmlError("CloseElement: no element is open");
  // Closing a top-level element sets Cursor to null, because its Parent is null.
  Cursor = Cursor->Parent;
}

int XmlNodeList::Count() const { return static_cast<int>(Items.size()); }

XmlNode& XmlNodeList::Item(int index) const {
  if (index < 0 || index >= Count()) {
    throw XmlIndexError("list index out of bounds (" + std::to_string(index) + ", count " +
                        std::to_string(Count()) + ")");
  }
  return *Items[static_cast<std::size_t>(index)];
}

XmlNode* XmlNodeList::First() const { return Items.empty() ? nullptr : Items.front().get(); }

XmlNode& XmlNodeList::Append(std::unique_ptr<XmlNode> node) {
  Items.push_back(std::move(node));
  return *Items.back();
}

// Linear search that returns the first element of that name.
XmlNode* XmlNodeList::Find(std::string_view name) const {
  for (const auto& item : Items) {
    if (item->Name == name) return item.get();
  }
  return nullptr;
}

// ---- XmlNode ----

XmlNode::XmlNode(XmlNode* parent) : Parent(parent) { SubNodes.Cursor = this; }

void XmlNode::ParseTag(std::string_view tagText) {
  std::string_view text = tagText;
  // For example, <Player id="2"> gives Name "Player" and an attribute id with value 2; only the
  // first blank splits, so there is at most one attribute.
  if (!text.empty() && text.front() == '<') text.remove_prefix(1);
  if (!text.empty() && text.back() == '>') text.remove_suffix(1);
  text = Trim(text);
  // Reset first, so a node parsed again loses any earlier attribute.
  Attribute = XmlAttribute{};
  const std::size_t blank = text.find(' ');
  // Without a blank there is nothing to split, so "<a=b>" is an element named "a=b" that writes
  // back unchanged.
  if (text.find('=') == std::string_view::npos || blank == std::string_view::npos) {
    Name = text;
    return;
  }
  Name = text.substr(0, blank);
  const std::string_view attribute = text.substr(blank);
  Attribute.SetName(attribute.substr(0, attribute.find('=')));
  const std::size_t quote = attribute.find('"');
  Attribute.SetValue(quote == std::string_view::npos ? attribute : attribute.substr(quote));
}

// Replaces < > ' and " with entities; every other byte is copied unchanged.
void XmlNode::SetValueText(std::string_view s) {
  Value.clear();
  Value.reserve(s.size());
  for (const char c : s) {
    switch (c) {
      case '<':
        Value += "&lt;";
        break;
      case '>':
        Value += "&gt;";
        break;
      case '\'':
        Value += "&pos;";
        break;
      case '"':
        Value += "&quot;";
        break;
      default:
        Value += c;
    }
  }
}

void XmlNode::SetValueInteger(int n) { Value = std::to_string(n); }

void XmlNode::SetValueBoolean(bool b) { Value.assign(1, b ? '1' : '0'); }

const std::string& XmlNode::ValueText() const { return Value; }

// "&amp;" is undone first, so a stored "&amp;lt;" comes out as "<", not "&lt;".
std::string XmlNode::ValueDecoded() const {
  std::string s = ReplaceAll(Value, "&amp;", "&");
  s = ReplaceAll(s, "&lt;", "<");
  s = ReplaceAll(s, "&gt;", ">");
  s = ReplaceAll(s, "&pos;", "'");
  return ReplaceAll(s, "&quot;", "\"");
}

int XmlNode::ValueInteger() const {
  const std::string_view s = Value;
  const auto refuse = [&]() -> int {
    throw XmlConversionError("'" + Excerpt(s) + "' is not a valid integer value");
  };
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  // '$', 'x' or 'X', or "0x" after the sign, selects hexadecimal.
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses text with no digits after sign and prefix, such as "", "-" or "$".
  if (i == s.size()) return refuse();
  // Decimal allows up to 2147483647, or 2147483648 when negative; hexadecimal allows up to
  // 0xFFFFFFFF. The check after each digit keeps the magnitude far below uint64 overflow.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const int digit = DigitValue(s[i], base);
    if (digit < 0) return refuse();
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return refuse();
  }
  // Hexadecimal may fill all 32 bits ("$FFFFFFFF" is -1); the unsigned wrap is the intent.
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  // Negation in unsigned arithmetic: "-2147483648" gives 0x80000000, the smallest int32, and "-$1"
  // gives 0xFFFFFFFF, which is -1.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

// Any whole number is accepted; only its low eight bits decide, e.g. 1 and 255 are true and 0 is
// false.
bool XmlNode::ValueBoolean() const { return (ValueInteger() & 0xFF) != 0; }

// Walks the parent chain on every call, so the cost grows with the depth.
int XmlNode::Depth() const {
  int depth = 0;
  for (const XmlNode* p = Parent; p != nullptr; p = p->Parent) ++depth;
  return depth;
}

// ---- XmlDocument ----

std::string XmlDocument::About() { return "XmlDocument v0,13"; }

std::string XmlDocument::BuildText(bool decoded) {
  // Lines is rebuilt on every call; an empty document yields "" with no header line.
  Lines.clear();
  if (TopLevel.Items.empty()) return {};
  if (IncludeHeader) {
    Lines.push_back(Encoding.empty() ? "<?xml version=\"1.0\"?>"
                                     : "<?xml version=\"1.0\" encoding=\"" + Encoding + "\"?>");
  }

  // Lines are assembled in one buffer each, without temporaries: saving is frequent and small.
  std::string line;
  const auto beginLine = [&](const XmlNode& node, std::size_t depth) {
    line.clear();
    // Indents two spaces per nesting level.
    if (AutoIndent) line.append(2 * depth, ' ');
    line += '<';
    line += node.Name;
    if (!node.Attribute.Name.empty()) {
      line += ' ';
      line += node.Attribute.Name;
      line += "=\"";
      line += node.Attribute.Value;
      line += '"';
    }
    line += '>';
  };
  // Writes a leaf whole, or the start tag of an element with sub-elements; true for the latter.
  const auto open = [&](const XmlNode& node, std::size_t depth) {
    beginLine(node, depth);
    // Only leaves write their Value; the value of an element with sub-elements, such as whitespace
    // read between its tags, is not written.
    if (node.SubNodes.Items.empty()) {
      line += decoded ? node.ValueDecoded() : node.Value;
      line += "</";
      line += node.Name;
      line += '>';
      Lines.push_back(line);
      return false;
    }
    Lines.push_back(line);
    return true;
  };
  const auto close = [&](const XmlNode& node, std::size_t depth) {
    line.clear();
    if (AutoIndent) line.append(2 * depth, ' ');
    line += "</";
    line += node.Name;
    line += '>';
    Lines.push_back(line);
  };

  // An explicit stack instead of recursion: a document read from a hostile file may be nested
  // millions deep. Its size is also the depth, so Depth() is never walked per element.
  struct Frame {
    const XmlNode* node;
    std::size_t next;
  };
  std::vector<Frame> stack;
  for (const auto& top : TopLevel.Items) {
    if (!open(*top, 0)) continue;
    stack.push_back({top.get(), 0});
    while (!stack.empty()) {
      const std::size_t depth = stack.size() - 1;
      const XmlNode* node = stack.back().node;
      // next is post-incremented, so the next visit to this frame moves on to the following child.
      const std::size_t next = stack.back().next++;
      if (next < node->SubNodes.Items.size()) {
        const XmlNode& child = *node->SubNodes.Items[next];
        // A child with sub-elements gets its own frame; a leaf was already written whole by open.
        if (open(child, depth + 1)) stack.push_back({&child, 0});
      } else {
        close(*node, depth);
        stack.pop_back();
      }
    }
  }

  std::size_t size = 0;
  // The exact size: each line plus two bytes for CR LF.
  for (const auto& line : Lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void XmlDocument::WriteToStream(std::ostream& out) {
  const std::string text = BuildText(false);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw XmlFileError("cannot write the XML text to the stream");
}

void XmlDocument::WriteToFile(const std::string& path) {
  const std::string text = BuildText(false);
  std::string reason;
  if (!WriteFileAtomically(path, text, &reason)) throw XmlFileError(reason);
}

void XmlDocument::ReadFromStream(std::istream& in) {
  if (!in) throw XmlFileError("cannot read from the stream");
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    // Reads in 64 KiB chunks until a read comes up short; gcount keeps the last partial chunk.
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  // bad() tells a read error apart from the normal end of the stream, which sets only eof and
  // fail.
  if (in.bad()) throw XmlFileError("error while reading the stream");
  ReadFromText(bytes);
}

void XmlDocument::ReadFromFile(const std::string& path) {
  // Cleared so that an open failure that sets no errno adds no stale reason to the message.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    throw XmlFileError("cannot open " + path +
                       (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""));
  }
  try {
    ReadFromStream(in);
  } catch (const XmlFileError&) {
    throw XmlFileError("cannot read " + path);
  }
}

void XmlDocument::ReadFromText(std::string_view bytes) {
  // Everything from the first NUL byte on is ignored; input that is then empty leaves the document
  // unchanged.
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.empty()) return;
  std::string text;
  // Leaves room for the CRs added when line breaks are normalised.
  text.reserve(bytes.size() + bytes.size() / 8 + 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    text.append(bytes.substr(i, end - i));
    text.append("\r\n");
    i = end;
    // CR LF is one line break, LF CR two.
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') ++i;
  }
  ParseText(text);
}

void XmlDocument::ParseText(std::string_view text) {
  if (text.empty()) return;
  const std::size_t last = text.size() - 1;  // never examined: the LF of the final CR LF
  // Depth starts below any element already open, so ParseText can continue an open document and
  // MaxDepth counts from its real depth.
  std::size_t depth =
      TopLevel.Cursor != nullptr ? static_cast<std::size_t>(TopLevel.Cursor->Depth()) + 1 : 0;
  std::size_t elements = 0;
  std::size_t i = 0;
  while (i < last) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) {
        throw XmlScanError("'<' at byte " + std::to_string(i) + " has no closing '>'");
      }
      if (close - i > MaxTextLength) {
        throw XmlLimitError("a tag of more than " + std::to_string(MaxTextLength) +
                            " bytes at byte " + std::to_string(i));
      }
      const std::string_view tag = text.substr(i, close - i + 1);
      // An end tag closes the open element, whatever name it carries.
      if (tag[1] == '/') {
        if (TopLevel.Cursor == nullptr) {
          throw XmlScanError("end tag '" + Excerpt(tag) + "' at byte " + std::to_string(i) +
                             " with no element open");
        }
        TopLevel.CloseElement();
        --depth;
      } else if (tag[1] != '?') {
        // Both limits are checked before the element is created; the element count covers this
        // call only.
        if (++depth > MaxDepth) {
          throw XmlLimitError("elements nested more than " + std::to_string(MaxDepth) +
                              " deep at byte " + std::to_string(i));
        }
        if (++elements > MaxElements) {
          throw XmlLimitError("more than " + std::to_string(MaxElements) + " elements");
        }
        TopLevel.OpenElement(tag);
      }
      i = close + 1;
    } else {
      std::size_t end = text.find('<', i);
      // A text run stops at the next '<' or at the final LF, which is never examined.
      if (end == std::string_view::npos || end > last) end = last;
      if (end - i > MaxTextLength) {
        throw XmlLimitError("a text of more than " + std::to_string(MaxTextLength) +
                            " bytes at byte " + std::to_string(i));
      }
      // Each run replaces the open element's Value through SetValueText, so quotes and brackets
      // are stored escaped; text outside any element is dropped.
      if (TopLevel.Cursor != nullptr) TopLevel.Cursor->SetValueText(text.substr(i, end - i));
      i = end;
    }
  }
}

}  // namespace quillbury
