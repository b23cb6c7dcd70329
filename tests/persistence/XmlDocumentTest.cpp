/*
 * Tests for XmlDocument covering how it writes, builds, converts values, parses start tags and
 * reads, plus its limits and file handling. Trees are built through cursors: OpenElement on
 * TopLevel or on a node's SubNodes adds an element and moves that list's cursor down into it, and
 * CloseElement moves it back up. WriteToStream and BuildText then turn the tree into CRLF-ended
 * lines, which are also kept in Lines. ReadFromText and ParseText add what they parse to the
 * existing tree, and the reading limits and small-stack runs show how hostile input is handled. A
 * fixture gives each file test its own temporary folder.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "persistence/XmlDocument.h"

namespace quillbury {
namespace {

namespace fs = std::filesystem;

// Returns the whole written document as one string, so tests can compare every byte, CR LF
// included.
std::string Written(XmlDocument& doc) {
  std::ostringstream out;
  doc.WriteToStream(out);
  return out.str();
}

// a holding b (value 5) and an empty c: the smallest tree with every kind of line.
void BuildSample(XmlDocument& doc) {
  // The final TopLevel.CloseElement closes a. Its sub-elements were opened and closed through
  // a.SubNodes, whose cursor starts at a and comes back to it after each close. c never gets a
  // value, so it is written as "<c></c>".
  XmlNode& a = doc.TopLevel.OpenElement("a");
  a.SubNodes.OpenElement("b").SetValueInteger(5);
  a.SubNodes.CloseElement();
  a.SubNodes.OpenElement("c");
  a.SubNodes.CloseElement();
  doc.TopLevel.CloseElement();
}

// ---- Writing ----

TEST(XmlWrite, EmptyDocumentIsEmptyTextEvenWithHeader) {
  // With no elements, no header is written either, even when one is asked for and an encoding is
  // set. Lines stays empty too.
  XmlDocument doc;
  doc.IncludeHeader = true;
  doc.Encoding = "UTF-8";
  EXPECT_EQ(Written(doc), "");
  EXPECT_TRUE(doc.Lines.empty());
}

// label names the generated test; text is the exact output expected for the other three settings.
struct WriteCase {
  const char* label;
  bool includeHeader;
  const char* encoding;
  bool autoIndent;
  const char* text;
};

class XmlWriteForm : public testing::TestWithParam<WriteCase> {};

// The cases show the rules: every line ends in CR LF, AutoIndent adds two spaces per depth, and
// the encoding attribute appears only when Encoding is not empty.
TEST_P(XmlWriteForm, WritesHeaderIndentAndCrLf) {
  const WriteCase& c = GetParam();
  XmlDocument doc;
  doc.IncludeHeader = c.includeHeader;
  doc.Encoding = c.encoding;
  doc.AutoIndent = c.autoIndent;
  BuildSample(doc);
  EXPECT_EQ(Written(doc), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, XmlWriteForm,
    testing::Values(
        WriteCase{"Default", true, "", true,
                  "<?xml version=\"1.0\"?>\r\n<a>\r\n  <b>5</b>\r\n  <c></c>\r\n</a>\r\n"},
        WriteCase{"Encoding", true, "UTF-8", true,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                  "<a>\r\n  <b>5</b>\r\n  <c></c>\r\n</a>\r\n"},
        WriteCase{"NoHeader", false, "UTF-8", true, "<a>\r\n  <b>5</b>\r\n  <c></c>\r\n</a>\r\n"},
        WriteCase{"NoIndent", false, "", false, "<a>\r\n<b>5</b>\r\n<c></c>\r\n</a>\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.label; });

// After BuildText, Lines holds one entry per written line, with its indent and without the CR LF.
TEST(XmlWrite, LinesHoldTheLastTextWithoutLineBreaks) {
  XmlDocument doc;
  doc.IncludeHeader = false;
  BuildSample(doc);
  doc.BuildText(false);
  EXPECT_EQ(doc.Lines, (std::vector<std::string>{"<a>", "  <b>5</b>", "  <c></c>", "</a>"}));
}

// root's own value is set but never written, because an element with sub-elements is written as
// separate start and end lines. BuildText(false) writes values in stored form ("<" as &lt;, "'" as
// &pos;). BuildText(true) writes them decoded. A bare "&" stays bare either way, and booleans are
// written as 1 and 0.
TEST(XmlWrite, ValuesAttributesAndDecodedForm) {
  XmlDocument doc;
  doc.IncludeHeader = false;
  // Everything given to OpenElement goes into the start tag as it is, but the end tag below is
  // "</root>", made from the name alone.
  XmlNode& root = doc.TopLevel.OpenElement("root kind=\"save\"");
  root.SetValueText("never written: the element has sub-elements");
  root.SubNodes.OpenElement("t").SetValueText("a<b & it's");
  root.SubNodes.CloseElement();
  root.SubNodes.OpenElement("yes").SetValueBoolean(true);
  root.SubNodes.CloseElement();
  root.SubNodes.OpenElement("no").SetValueBoolean(false);
  root.SubNodes.CloseElement();
  root.SubNodes.OpenElement("minus").SetValueInteger(-1);
  root.SubNodes.CloseElement();
  root.SubNodes.OpenElement("min").SetValueInteger(INT_MIN);
  root.SubNodes.CloseElement();
  doc.TopLevel.CloseElement();

  const std::string body =
      "  <yes>1</yes>\r\n  <no>0</no>\r\n  <minus>-1</minus>\r\n"
      "  <min>-2147483648</min>\r\n</root>\r\n";
  EXPECT_EQ(doc.BuildText(false), "<root kind=\"save\">\r\n  <t>a&lt;b & it&pos;s</t>\r\n" + body);
  EXPECT_EQ(doc.BuildText(true), "<root kind=\"save\">\r\n  <t>a<b & it's</t>\r\n" + body);
}

// ---- Building through the cursor ----

TEST(XmlBuild, TwoOpensWithoutCloseNest) {
  // Both opens go through TopLevel, so b nests inside a and TopLevel keeps one member. Each close
  // moves the cursor up one parent. Once it is null, a further close throws XmlError.
  XmlDocument doc;
  XmlNode& a = doc.TopLevel.OpenElement("a");
  XmlNode& b = doc.TopLevel.OpenElement("b");
  EXPECT_EQ(doc.TopLevel.Count(), 1);
  EXPECT_EQ(b.Parent, &a);
  EXPECT_EQ(a.SubNodes.First(), &b);
  EXPECT_EQ(b.Depth(), 1);
  doc.TopLevel.CloseElement();
  EXPECT_EQ(doc.TopLevel.Cursor, &a);
  doc.TopLevel.CloseElement();
  EXPECT_EQ(doc.TopLevel.Cursor, nullptr);
  EXPECT_THROW(doc.TopLevel.CloseElement(), XmlError);
}

TEST(XmlBuild, SubNodesCursorStartsAtItsElement) {
  // A node's own SubNodes cursor points at the node itself, not at null. Closing the child brings
  // it back there, so the next open adds a sibling rather than a grandchild.
  XmlNode node;
  EXPECT_EQ(node.SubNodes.Cursor, &node);
  XmlNode& child = node.SubNodes.OpenElement("child");
  EXPECT_EQ(child.Parent, &node);
  EXPECT_EQ(node.SubNodes.Cursor, &child);
  node.SubNodes.CloseElement();
  EXPECT_EQ(node.SubNodes.Cursor, &node);
  node.SubNodes.OpenElement("second");
  EXPECT_EQ(node.SubNodes.Count(), 2);
  EXPECT_EQ(child.SubNodes.Count(), 0);
}

// Deep is opened through first.SubNodes, so node.SubNodes' cursor stays on first until the close
// on the next line. Item range-checks both ends, and Find returns the first member whose name
// matches exactly, case included.
TEST(XmlList, ItemFirstAndFind) {
  XmlNode node;
  EXPECT_EQ(node.SubNodes.First(), nullptr);
  EXPECT_THROW(node.SubNodes.Item(0), XmlIndexError);
  XmlNode& first = node.SubNodes.OpenElement("ID");
  first.SubNodes.OpenElement("Deep");
  node.SubNodes.CloseElement();
  XmlNode& second = node.SubNodes.OpenElement("ID");
  node.SubNodes.CloseElement();

  EXPECT_EQ(&node.SubNodes.Item(1), &second);
  EXPECT_THROW(node.SubNodes.Item(2), XmlIndexError);
  EXPECT_THROW(node.SubNodes.Item(-1), XmlIndexError);
  EXPECT_EQ(node.SubNodes.Find("ID"), &first);
  EXPECT_EQ(node.SubNodes.Find("id"), nullptr);
  EXPECT_EQ(node.SubNodes.Find("Deep"), nullptr) << "Find looks at direct members only";
}

// ---- Values ----

struct TextCase {
  const char* given;
  const char* stored;
  const char* decoded;
};

class XmlValueText : public testing::TestWithParam<TextCase> {};

// SetValueText stores "<", ">", "'" and '"' as entities and leaves "&" alone. Decoding undoes one
// entity kind after another: "&amp;lt;" becomes "&lt;" and then "<", while "&amp;amp;" stops at
// "&amp;". "&apos;" is not one of the entities, since the apostrophe is stored as &pos;.
TEST_P(XmlValueText, StoresAndDecodes) {
  XmlNode node;
  node.SetValueText(GetParam().given);
  EXPECT_EQ(node.ValueText(), GetParam().stored);
  EXPECT_EQ(node.ValueDecoded(), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Entities, XmlValueText,
    testing::Values(TextCase{"a<b", "a&lt;b", "a<b"}, TextCase{"x>y", "x&gt;y", "x>y"},
                    TextCase{"it's", "it&pos;s", "it's"},
                    TextCase{"say \"hi\"", "say &quot;hi&quot;", "say \"hi\""},
                    TextCase{"salt & pepper", "salt & pepper", "salt & pepper"},
                    // Decoding runs entity after entity over the whole text.
                    TextCase{"&amp;lt;", "&amp;lt;", "<"},
                    TextCase{"&amp;amp;", "&amp;amp;", "&amp;"},
                    TextCase{"&apos;", "&apos;", "&apos;"}, TextCase{"", "", ""}));

struct IntegerCase {
  const char* text;
  int value;
};

class XmlIntegerAccepted : public testing::TestWithParam<IntegerCase> {};

// Leading spaces, a sign, and a "$", "0x" or "x" hex prefix in any case are accepted. Hex is read
// as a 32-bit pattern, so "0xFFFFFFFF" gives -1 and "$80000000" gives INT_MIN. Extra leading zeros
// do not count against the width.
TEST_P(XmlIntegerAccepted, Converts) {
  XmlNode node;
  node.Value = GetParam().text;
  EXPECT_EQ(node.ValueInteger(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, XmlIntegerAccepted,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{" 12", 12}, IntegerCase{"   -5", -5},
                    IntegerCase{"+7", 7}, IntegerCase{"007", 7}, IntegerCase{"$10", 16},
                    IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31}, IntegerCase{"x1F", 31},
                    IntegerCase{"X10", 16}, IntegerCase{"-$10", -16},
                    IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
                    IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"$80000000", INT_MIN},
                    IntegerCase{"0x000000000000FF", 255}));

class XmlIntegerRefused : public testing::TestWithParam<const char*> {};

// Trailing or inner spaces, a leading tab, bare signs or prefixes, an exponent, a decimal outside
// int, and hex wider than 32 bits are all refused. ValueBoolean refuses the same texts.
TEST_P(XmlIntegerRefused, RaisesConversionError) {
  XmlNode node;
  node.Value = GetParam();
  EXPECT_THROW(node.ValueInteger(), XmlConversionError);
  EXPECT_THROW(node.ValueBoolean(), XmlConversionError);
}

INSTANTIATE_TEST_SUITE_P(Forms, XmlIntegerRefused,
                         testing::Values("", " ", "12 ", "12a", "1 2", "\t12", "+", "-", "--1",
                                         "+-1", "$", "0x", "0x-1", "1e3", "2147483648",
                                         "-2147483649", "99999999999999999999", "0x100000000",
                                         "$FFFFFFFFF"));

// Only the lowest byte decides. 256 is 0x100, whose low byte is 0, so it is false. 257 leaves 1,
// so it is true, and -1 leaves 0xFF, so it is true.
TEST(XmlValue, BooleanIsTheLowestEightBits) {
  const std::pair<const char*, bool> cases[] = {{"0", false}, {"1", true},    {"2", true},
                                                {"-1", true}, {"256", false}, {"257", true}};
  for (const auto& [text, expected] : cases) {
    XmlNode node;
    node.Value = text;
    EXPECT_EQ(node.ValueBoolean(), expected) << text;
  }
}

// ---- Start tags ----

struct TagCase {
  const char* tag;
  const char* name;
  const char* attributeName;
  const char* attributeValue;
};

class XmlParseTag : public testing::TestWithParam<TagCase> {};

// ParseTag strips "<", ">" and surrounding whitespace, CR LF included. The name is cut at the
// first space only when an attribute with "=" follows. So "a b c" and "a=b" stay whole names, and
// the attribute value loses its quotes but keeps inner spaces.
TEST_P(XmlParseTag, SetsNameAndAttribute) {
  XmlNode node;
  node.ParseTag(GetParam().tag);
  EXPECT_EQ(node.Name, GetParam().name);
  EXPECT_EQ(node.Attribute.Name, GetParam().attributeName);
  EXPECT_EQ(node.Attribute.Value, GetParam().attributeValue);
}

INSTANTIATE_TEST_SUITE_P(
    Quirks, XmlParseTag,
    testing::Values(TagCase{"<Player>", "Player", "", ""}, TagCase{"Player", "Player", "", ""},
                    TagCase{"< Player\r\n>", "Player", "", ""}, TagCase{"<a b c>", "a b c", "", ""},
                    TagCase{"<a k=\"v\">", "a", "k", "v"},
                    TagCase{"<a  k = \" v w \" >", "a", "k", " v w "},
                    // Without quotes the value is the whole attribute text.
                    TagCase{"<a k=v>", "a", "k", "k=v"},
                    // A second attribute runs into the first one's value.
                    TagCase{"<a x=\"1\" y=\"2\">", "a", "x", "1 y=2"},
                    TagCase{"<a=b>", "a=b", "", ""}, TagCase{"<>", "", "", ""}));

// ---- Reading ----

TEST(XmlRead, WrittenTreeReadsBack) {
  // Three players of two sub-elements each are written, then read back. The root's attribute comes
  // back split from its name, values come back in stored form, and depth counts from 0 at the
  // root. Writing the read tree gives the same bytes.
  XmlDocument written;
  XmlNode& root = written.TopLevel.OpenElement("Game version=\"1\"");
  for (int i = 0; i < 3; ++i) {
    XmlNode& player = root.SubNodes.OpenElement("Player");
    player.SubNodes.OpenElement("ID").SetValueInteger(i);
    player.SubNodes.CloseElement();
    player.SubNodes.OpenElement("Name").SetValueText("it's <" + std::to_string(i) + ">");
    player.SubNodes.CloseElement();
    root.SubNodes.CloseElement();
  }
  written.TopLevel.CloseElement();
  const std::string text = Written(written);

  XmlDocument read;
  read.ReadFromText(text);
  ASSERT_EQ(read.TopLevel.Count(), 1);
  const XmlNode& game = read.TopLevel.Item(0);
  EXPECT_EQ(game.Name, "Game");
  EXPECT_EQ(game.Attribute.Name, "version");
  EXPECT_EQ(game.Attribute.Value, "1");
  ASSERT_EQ(game.SubNodes.Count(), 3);
  const XmlNode& last = game.SubNodes.Item(2);
  EXPECT_EQ(last.Depth(), 1);
  EXPECT_EQ(last.SubNodes.Find("ID")->ValueInteger(), 2);
  EXPECT_EQ(last.SubNodes.Find("Name")->ValueText(), "it&pos;s &lt;2&gt;");
  EXPECT_EQ(last.SubNodes.Find("Name")->Depth(), 2);
  EXPECT_EQ(Written(read), text);
}

TEST(XmlRead, RawCharactersAreBroughtIntoStoredForm) {
  XmlDocument doc;
  // Raw characters in a file are stored as entities when read. The "&lt;" already present is not
  // escaped again, and the bare "&" stays.
  doc.ReadFromText("<a>it's \"x\" > y &lt; z & w</a>\r\n");
  EXPECT_EQ(doc.TopLevel.First()->ValueText(), "it&pos;s &quot;x&quot; &gt; y &lt; z & w");
}

TEST(XmlRead, EndTagClosesTheInnermostElementWhateverItsName) {
  // The name in an end tag is never checked: "</x>" closes b, and c then becomes a's second
  // member.
  XmlDocument doc;
  doc.ReadFromText("<a><b>1</x><c>2</c></a>\r\n");
  const XmlNode& a = *doc.TopLevel.First();
  ASSERT_EQ(a.SubNodes.Count(), 2);
  EXPECT_EQ(a.SubNodes.Item(0).Name, "b");
  EXPECT_EQ(a.SubNodes.Item(1).Name, "c");
  EXPECT_EQ(doc.TopLevel.Cursor, nullptr);
}

TEST(XmlRead, TextBetweenTagsIsTheValueOfTheOpenElement) {
  // The text before a is dropped, and so is the text after it. a's value is its last text run, the
  // "\n" before "</a>" stored as "\r\n", which replaces the earlier "\n  ".
  XmlDocument doc;
  doc.ReadFromText("top text<a>\n  <b>5</b>\n</a>trailing\n");
  ASSERT_EQ(doc.TopLevel.Count(), 1) << "text outside any element is dropped";
  const XmlNode& a = *doc.TopLevel.First();
  EXPECT_EQ(a.ValueText(), "\r\n") << "the last run before the end tag wins";
  EXPECT_EQ(a.SubNodes.First()->ValueText(), "5");
}

TEST(XmlRead, DeclarationIsIgnoredAndUnclosedElementsStay) {
  XmlDocument doc;
  // The declaration adds no element. Elements left open stay in the tree, with the cursor left on
  // the innermost, b.
  doc.ReadFromText("<?xml version=\"1.0\"?>\r\n<a>\r\n<b>x\r\n");
  ASSERT_EQ(doc.TopLevel.Count(), 1);
  EXPECT_EQ(doc.TopLevel.First()->Name, "a");
  EXPECT_EQ(doc.TopLevel.Cursor, doc.TopLevel.First()->SubNodes.First());
}

TEST(XmlRead, LineBreaksAreNormalisedAndNulEndsTheText) {
  // CR, LF and CR LF each become CR LF, and "\n\r" counts as two breaks. A NUL ends the text, so
  // the "<b>" after it is never read.
  const std::string text = "<a>1\r2\n3\r\n4\n\r5</a>";
  const std::string cases[] = {text, text + '\0' + "<b>"};
  for (const std::string& bytes : cases) {
    XmlDocument doc;
    doc.ReadFromText(bytes);
    ASSERT_EQ(doc.TopLevel.Count(), 1);
    EXPECT_EQ(doc.TopLevel.First()->ValueText(), "1\r\n2\r\n3\r\n4\r\n\r\n5");
  }
}

TEST(XmlRead, TheLastByteIsNeverExamined) {
  // ParseText stops before the final byte, so "xy" keeps only "x". A ">" or "<" in that last
  // position is not examined either.
  XmlDocument doc;
  doc.ParseText("<a>xy");
  EXPECT_EQ(doc.TopLevel.First()->ValueText(), "x");
  XmlDocument tagAtEnd;
  tagAtEnd.ParseText("<a></a>");  // the end tag's ">" is the last byte: still read, nothing beyond
  EXPECT_EQ(tagAtEnd.TopLevel.Cursor, nullptr);
  XmlDocument lessAtEnd;
  lessAtEnd.ParseText("<a>x<");  // the "<" is the last byte: no tag is begun
  ASSERT_EQ(lessAtEnd.TopLevel.Count(), 1);
  EXPECT_EQ(lessAtEnd.TopLevel.First()->Name, "a");
  EXPECT_EQ(lessAtEnd.TopLevel.First()->ValueText(), "x");
  EXPECT_EQ(lessAtEnd.TopLevel.First()->SubNodes.Count(), 0);
}

TEST(XmlRead, EmptyInputLeavesTheTreeEmpty) {
  // Empty text, a lone NUL and a lone CR LF all leave the tree empty, and so do an empty ParseText
  // and an empty stream.
  for (const std::string& text : {std::string(), std::string(1, '\0'), std::string("\r\n")}) {
    XmlDocument doc;
    doc.ReadFromText(text);
    EXPECT_EQ(doc.TopLevel.Count(), 0);
  }
  XmlDocument doc;
  doc.ParseText("");
  std::istringstream empty;
  doc.ReadFromStream(empty);
  EXPECT_EQ(doc.TopLevel.Count(), 0);
}

struct BrokenCase {
  const char* label;
  const char* text;
};

class XmlBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(XmlBroken, RaisesScanError) {
  // The cases: an end tag with nothing open, one end tag too many, a "<" with no ">" before the
  // end, and a start tag cut off by the end.
  XmlDocument doc;
  EXPECT_THROW(doc.ReadFromText(GetParam().text), XmlScanError);
}

INSTANTIATE_TEST_SUITE_P(Scanner, XmlBroken,
                         testing::Values(BrokenCase{"EndTagFirst", "</a>\r\n"},
                                         BrokenCase{"OneEndTagTooMany", "<a></a></a>\r\n"},
                                         BrokenCase{"LessWithoutGreater", "<a>x</a\r\n"},
                                         BrokenCase{"UnfinishedStartTag", "<a><b\r\n"}),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                           return info.param.label;
                         });

TEST(XmlRead, ReadingAddsToTheTreeAlreadyThere) {
  // Reading does not clear the tree, so the second read adds a second top-level element.
  XmlDocument doc;
  doc.ReadFromText("<a></a>\r\n");
  doc.ReadFromText("<b></b>\r\n");
  ASSERT_EQ(doc.TopLevel.Count(), 2);
  EXPECT_EQ(doc.TopLevel.Item(1).Name, "b");
}

// Runs work on a thread with a 1 MB stack, so that any recursion proportional to the depth below
// overflows it and crashes whatever the build's frame sizes and optimisations.
void OnSmallStack(const std::function<void()>& work) {
  // The function is passed to pthread as a void* and called through a captureless trampoline.
  // Joining before returning keeps work and everything it captures alive for the thread's whole
  // run. A failed ASSERT here returns only from this helper.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// A hostile file nests elements far deeper than any stack; reading, writing and destroying must
// all cope without recursion.
TEST(XmlRead, DeeplyNestedElementsNeitherCrashNorRecurse) {
  // Both limits are raised to the depth so that only the model's own handling is tested. For the
  // size: 199,999 outer elements write 11 bytes each, and the innermost writes 10 bytes with "\r"
  // as its value, because the final LF is the unexamined last byte. That totals 2,199,999 bytes.
  constexpr int kDepth = 200000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  text += "\r\n";
  OnSmallStack([&] {
    XmlDocument doc;
    doc.MaxDepth = doc.MaxElements = kDepth;  // the model itself copes with any depth
    doc.ReadFromText(text);
    int depth = 0;
    for (const XmlNode* node = doc.TopLevel.First(); node != nullptr;
         node = node->SubNodes.First()) {
      ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    doc.IncludeHeader = false;
    doc.AutoIndent = false;  // indenting this deep would write tens of gigabytes
    const std::string written = doc.BuildText(false);
    // Every element but the innermost has a start and an end line; the innermost holds the "\r"
    // that precedes the final LF.
    EXPECT_EQ(written.size(), (kDepth - 1) * std::string("<a>\r\n</a>\r\n").size() +
                                  std::string("<a>\r</a>\r\n").size());
  });
  // Built by hand with a sibling beside every level, so destruction has to keep a pending list.
  OnSmallStack([&] {
    // Each level gets a closed sibling and then an open "deeper" element. The tree is destroyed
    // when branchy leaves scope, still on the small stack.
    XmlNode branchy;
    XmlNode* node = &branchy;
    for (int i = 0; i < kDepth; ++i) {
      node->SubNodes.OpenElement("sibling");
      node->SubNodes.CloseElement();
      node = &node->SubNodes.OpenElement("deeper");
    }
    EXPECT_EQ(node->Depth(), kDepth);
  });
}

// Reading is bounded so that a hostile file is refused cheaply; what lies just inside a bound
// reads, what lies just beyond it is refused.
TEST(XmlRead, LimitsHoldExactlyAtTheirBounds) {
  // nested(n) gives n levels and siblings(n) gives n elements counting the root. value(n) gives an
  // n-byte text, and tag(n) gives a start tag of n bytes counting "<" but not ">".
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text + "\r\n";
  };
  const auto siblings = [](int count) {
    std::string text = "<root>";
    for (int i = 1; i < count; ++i) text += "<b>1</b>";
    return text + "</root>\r\n";
  };
  const auto value = [](std::size_t bytes) { return "<a>" + std::string(bytes, 'v') + "</a>\r\n"; };
  const auto tag = [](std::size_t bytes) {
    return "<" + std::string(bytes - 1, 't') + "></t>\r\n";
  };
  // What a file just inside a bound keeps, counted from the tree that was read.
  using Measure = std::size_t (*)(const XmlDocument&);
  // Captureless lambdas convert to the Measure function pointer. Each reads back what a file just
  // inside a bound keeps.
  const Measure depth = [](const XmlDocument& doc) {
    std::size_t levels = 0;
    for (const XmlNode* n = doc.TopLevel.First(); n != nullptr; n = n->SubNodes.First()) {
      ++levels;
    }
    return levels;
  };
  const Measure children = [](const XmlDocument& doc) {
    return static_cast<std::size_t>(doc.TopLevel.First()->SubNodes.Count());
  };
  const Measure text = [](const XmlDocument& doc) { return doc.TopLevel.First()->ValueText().size(); };
  const Measure name = [](const XmlDocument& doc) { return doc.TopLevel.First()->Name.size(); };
  const struct {
    const char* label;
    std::string text;
    Measure measure;  // null: refused
    std::size_t kept;
  } cases[] = {{"depth 64", nested(64), depth, 64},
               {"depth 65", nested(65), nullptr, 0},
               {"10000 elements", siblings(10000), children, 9999},  // the root and 9,999 more
               {"10001 elements", siblings(10001), nullptr, 0},
               {"text of 64 KiB", value(64 * 1024), text, 64 * 1024},
               {"text beyond", value(64 * 1024 + 1), nullptr, 0},
               {"tag of 64 KiB", tag(64 * 1024), name, 64 * 1024 - 1},  // "<" and the name
               {"tag beyond", tag(64 * 1024 + 1), nullptr, 0}};
  // Each bound (depth 64, 10,000 elements, 64 KiB of text, 64 KiB of tag) reads exactly at its
  // value and throws XmlLimitError one past it.
  for (const auto& c : cases) {
    XmlDocument doc;
    if (c.measure == nullptr) {
      EXPECT_THROW(doc.ReadFromText(c.text), XmlLimitError) << c.label;
    } else {
      ASSERT_NO_THROW(doc.ReadFromText(c.text)) << c.label;
      ASSERT_EQ(doc.TopLevel.Count(), 1) << c.label;
      EXPECT_EQ(c.measure(doc), c.kept) << c.label;
    }
  }
}

// ---- Files ----

class XmlFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so it needs the string's own writable buffer. TearDown
    // removes the folder and everything in it.
    std::string pattern = (fs::temp_directory_path() / "gmxml-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(XmlFile, WritesAndReadsAFile) {
  XmlDocument written;
  written.IncludeHeader = false;
  BuildSample(written);
  const std::string path = (dir_ / "game.xml").string();
  written.WriteToFile(path);

  // Binary mode keeps the CR LF bytes exactly as written, so the comparison sees them.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "<a>\r\n  <b>5</b>\r\n  <c></c>\r\n</a>\r\n");

  XmlDocument read;
  read.ReadFromFile(path);
  EXPECT_EQ(read.TopLevel.First()->SubNodes.Find("b")->ValueInteger(), 5);
}

TEST_F(XmlFile, FileErrors) {
  XmlDocument doc;
  BuildSample(doc);
  // Writing into a folder that does not exist throws XmlFileError and leaves no file behind.
  // Reading a file that does not exist throws the same type.
  EXPECT_THROW(doc.WriteToFile((dir_ / "missing" / "game.xml").string()), XmlFileError);
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_THROW(doc.ReadFromFile((dir_ / "missing.xml").string()), XmlFileError);
}

TEST(XmlDocument, About) { EXPECT_EQ(XmlDocument::About(), "XmlDocument v0,13"); }

}  // namespace
}  // namespace quillbury
