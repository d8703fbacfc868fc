/*
 * Exercises the outsideData checks that stand before any outside text is used. checkedXmlDepth
 * returns the deepest element nesting, or -1 for anything outside a narrow XML subset: no
 * declarations, entities beyond a few, CDATA, text content, namespaces or second roots. It also
 * caps entity references in number and in the length of values that hold them. Separate checks
 * cover strict UTF-8, parseXml returning null for refused or oversized text, a Base64 reader that
 * leaves its block empty on any malformed input, and a number reader that accepts only plain
 * finite decimals.
 */
#include <gtest/gtest.h>

#include "platform/OutsideData.h"
#include "platform/OutsideXml.h"

#include <cstring>
#include <string>
#include <utility>

using namespace vemla;

TEST (OutsideData, CheckedDepthCountsAsTheParserNestsAndRefusesWhatItCouldReadOtherwise)
{
    constexpr int limit = 16;
    // Depth counts nested elements, not siblings: "<a><b></b><b></b></a>" gives 2. Whitespace,
    // comments and a leading declaration are skipped, but any text content between tags gives -1.
    // A "/>" inside a quoted attribute does not end the tag.
    const std::pair<const char*, int> table[] {
        { "<a/>", 1 },
        { "<a></a>", 1 },
        { "<?xml version=\"1.0\"?><a><b><c/></b></a>", 3 },
        { "<?xml version=\"1.0\"?> <!-- c --> <a> <b x='1' y=\"&lt;&#10;&#x1F600;\"/> <!-- <c><c> --> </a> ", 2 },
        { "<a b=\"/>\"><c/></a>", 2 },
        { "<a><b></b><b></b></a>", 2 },
        { "<a><b><c/></b></a>", 3 },
        { "<a>text</a>", -1 },
        { "<a></b>", -1 },
        { "<a></a \"><b><b>", -1 },
        { "<a></a \"><b><c><d/></c></b>", -1 },
        { "<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", -1 },
        { "<a><!ENTITY x SYSTEM \"file:///etc/passwd\"></a>", -1 },
        { "<a><!DOCTYPE x></a>", -1 },
        { "<a b=\"&foo;\"/>", -1 },
        { "<a b=\"&#0;\"/>", -1 },
        { "<a b=\"&#xD800;\"/>", -1 },
        { "<a b=\"<\"/>", -1 },
        { "<a x=\"<b><c>\"><!-- <d><e> --><![CDATA[<f><g>]]></a>", -1 },
        { "<a b=c/>", -1 },
        { "<a x:b=\"1\"/>", -1 },
        { "<a><![CDATA[x]]></a>", -1 },
        { "<a/><b/>", -1 },
        { "<a>", -1 },
        { "< a/>", -1 },
        { "", -1 },
    };

    for (const auto& [text, depth] : table)
        EXPECT_EQ (outsideData::checkedXmlDepth (text, std::strlen (text), limit), depth) << text;

    std::string deep;
    for (int i = 0; i < limit; ++i)
        deep += "<a>";
    for (int i = 0; i < limit; ++i)
        deep += "</a>";

    // The limit is inclusive: exactly limit levels pass, one level fewer as the limit fails, and
    // one level more than the limit fails.
    EXPECT_EQ (outsideData::checkedXmlDepth (deep.data(), deep.size(), limit), limit);
    EXPECT_EQ (outsideData::checkedXmlDepth (deep.data(), deep.size(), limit - 1), -1);
    deep = "<a>" + deep + "</a>";
    EXPECT_EQ (outsideData::checkedXmlDepth (deep.data(), deep.size(), limit), -1);
}

TEST (OutsideData, EntityReferencesAreCappedInNumberAndInTheLengthOfTheirValue)
{
    // A value of the longest length allowed for references, holding `references` of them.
    auto valueWith = [] (size_t references)
    {
        std::string value = "\"";
        for (size_t i = 0; i < references; ++i)
            value += "&amp;";
        value.resize (outsideData::maxEntityValueBytes - 1, 'x');
        return value + "\"";
    };

    auto checked = [] (const std::string& text) { return outsideData::checkedXmlDepth (text.data(), text.size(), 16); };

    // Four values of perValue references fill the allowance in allowed; tooMany differs only by
    // one more character reference before the closing tag, so numeric references count toward the
    // same cap.
    const auto perValue = (size_t) outsideData::maxEntityReferences / 4;
    std::string allowed = "<a>", tooMany = "<a>";
    for (int i = 0; i < 4; ++i)
        allowed += "<b v=" + valueWith (perValue) + "/>";
    tooMany = allowed + "<b v=\"&#10;\"/></a>";
    allowed += "</a>";

    EXPECT_EQ (checked (allowed), 2);
    EXPECT_EQ (checked (tooMany), -1);

    auto longValue = valueWith (1);
    EXPECT_EQ (checked ("<a v=" + longValue + "/>"), 1);
    // One byte more than valueWith's length makes a value holding a reference too long.
    longValue.insert (1, "x");
    EXPECT_EQ (checked ("<a v=" + longValue + "/>"), -1);

    // Without references a value may be as long as the text itself.
    EXPECT_EQ (checked ("<a v=\"" + std::string (8 << 20, 'A') + "\"/>"), 1);
}

TEST (OutsideData, BrokenUtf8IsRefused)
{
    // The embedded NUL row is built with an explicit length of 3, so the zero byte is part of the
    // input and must be refused.
    const std::pair<std::string, bool> table[] {
        { "plain", true },
        { "\xc3\x84ngel \xe2\x86\x92 \xf0\x9f\x98\x80", true },
        { std::string ("a\0b", 3), false },
        { "\xc3", false },
        { "\xc3(", false },
        { "\xc0\x80", false },                 // overlong zero
        { "\xe0\x80\xaf", false },             // overlong '/'
        { "\xed\xa0\x80", false },             // surrogate
        { "\xf4\x90\x80\x80", false },        // beyond U+10FFFF
        { "\xff\xfe\xc3KICK\xe2\x82", false },
    };

    for (const auto& [bytes, valid] : table)
        EXPECT_EQ (outsideData::isValidUtf8 (bytes.data(), bytes.size()), valid) << bytes;
}

TEST (OutsideData, DeepOrOversizedOrDeclaredXmlIsRefusedBeforeParsing)
{
    // A null result means refused; the nesting of 100000 exceeds the depth limit, and the third
    // text is longer than maxXmlCharacters once the tags are added.
    EXPECT_EQ (outsideData::parseXml (juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000)), nullptr);
    EXPECT_EQ (outsideData::parseXml ("<!DOCTYPE a SYSTEM \"/etc/passwd\"><a>&x;</a>"), nullptr);
    EXPECT_EQ (outsideData::parseXml ("<a>" + juce::String::repeatedString ("x", outsideData::maxXmlCharacters) + "</a>"), nullptr);
    EXPECT_EQ (outsideData::parseXml ("not xml at all"), nullptr);

    auto fine = outsideData::parseXml ("<a><b c=\"1\"/></a>");
    ASSERT_NE (fine, nullptr);
    // getChildByName returns a pointer; the test assumes "b" is found after parsing succeeded.
    EXPECT_EQ (fine->getChildByName ("b")->getIntAttribute ("c"), 1);
}

TEST (OutsideData, Base64StatesAreCheckedBeforeAnythingIsAllocated)
{
    juce::MemoryBlock original ("hello rack", 10);
    juce::MemoryBlock decoded;
    // toBase64Encoding writes the byte count, a dot, then the data, and decodeBase64 must read
    // back the same bytes.
    ASSERT_TRUE (outsideData::decodeBase64 (original.toBase64Encoding(), decoded));
    EXPECT_EQ (decoded, original);

    const char* bad[] = {
        "", ".", "abc", "-5.AAAA", "99999999999.AAAA", "4000000000.AAAA", "100.AAAA",
        "3.AA AA", "3.AA\nAA", "x3.AAAA", "123456789012345.AAAA",
    };

    // decoded still holds "hello rack" on the first pass, so each failure must also empty it, not
    // just return false.
    for (auto* text : bad)
    {
        EXPECT_FALSE (outsideData::decodeBase64 (text, decoded)) << text;
        EXPECT_EQ (decoded.getSize(), 0u) << text;
    }
}

TEST (OutsideData, NumbersAreReadOnlyInThePlainFormsWritten)
{
    struct Case { const char* text; bool valid; double value; };
    // Surrounding spaces, a sign and an exponent are allowed; hex, nan, inf, a second dot,
    // trailing letters and exponents that overflow a double are refused.
    const Case cases[] = {
        { "0.25", true, 0.25 },   { " -3 ", true, -3.0 },  { "+1.5e2", true, 150.0 },
        { "7", true, 7.0 },       { "1e308", true, 1e308 },
        { "1e999", false, 0.0 },  { "1e9999999999", false, 0.0 }, { "nan", false, 0.0 },
        { "inf", false, 0.0 },    { "", false, 0.0 },      { "0x10", false, 0.0 },
        { "1.2.3", false, 0.0 },  { "12abc", false, 0.0 }, { ".", false, 0.0 },
    };

    for (auto& c : cases)
    {
        const auto value = outsideData::readFiniteNumber (c.text);
        EXPECT_EQ (value.has_value(), c.valid) << c.text;
        // The value is compared only when both the case and the result say it is valid, so a wrong
        // has_value is reported once.
        if (c.valid && value)
            EXPECT_DOUBLE_EQ (*value, c.value) << c.text;
    }
}
