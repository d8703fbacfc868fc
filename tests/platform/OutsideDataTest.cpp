#include <gtest/gtest.h>

#include "platform/OutsideData.h"

using namespace vemla;

TEST (OutsideData, NestingDepthIgnoresCommentsQuotesAndSelfClosingTags)
{
    struct Case { const char* xml; int depth; };
    const Case cases[] = {
        { "<a/>", 1 },
        { "<?xml version=\"1.0\"?><a><b><c/></b></a>", 3 },
        { "<a x=\"<b><c>\"><!-- <d><e> --><![CDATA[<f><g>]]></a>", 1 },
        { "<a><b></b><b></b></a>", 2 },
        { "<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", -1 },
        { "<a><!ENTITY x SYSTEM \"file:///etc/passwd\"></a>", -1 },
        { "<a></a \"><b><c><d/></c></b>", 3 },   // the parser ends a closing tag at its first '>'

    };

    for (auto& c : cases)
        EXPECT_EQ (outsideData::xmlNestingDepth (c.xml), c.depth) << c.xml;
}

TEST (OutsideData, DeepOrOversizedOrDeclaredXmlIsRefusedBeforeParsing)
{
    EXPECT_EQ (outsideData::parseXml (juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000)), nullptr);
    EXPECT_EQ (outsideData::parseXml ("<!DOCTYPE a SYSTEM \"/etc/passwd\"><a>&x;</a>"), nullptr);
    EXPECT_EQ (outsideData::parseXml ("<a>" + juce::String::repeatedString ("x", outsideData::maxXmlCharacters) + "</a>"), nullptr);
    EXPECT_EQ (outsideData::parseXml ("not xml at all"), nullptr);

    auto fine = outsideData::parseXml ("<a><b c=\"1\"/></a>");
    ASSERT_NE (fine, nullptr);
    EXPECT_EQ (fine->getChildByName ("b")->getIntAttribute ("c"), 1);
}

TEST (OutsideData, Base64StatesAreCheckedBeforeAnythingIsAllocated)
{
    juce::MemoryBlock original ("hello rack", 10);
    juce::MemoryBlock decoded;
    ASSERT_TRUE (outsideData::decodeBase64 (original.toBase64Encoding(), decoded));
    EXPECT_EQ (decoded, original);

    const char* bad[] = {
        "", ".", "abc", "-5.AAAA", "99999999999.AAAA", "4000000000.AAAA", "100.AAAA",
        "3.AA AA", "3.AA\nAA", "x3.AAAA", "123456789012345.AAAA",
    };

    for (auto* text : bad)
    {
        EXPECT_FALSE (outsideData::decodeBase64 (text, decoded)) << text;
        EXPECT_EQ (decoded.getSize(), 0u) << text;
    }
}

TEST (OutsideData, NumbersAreReadOnlyInThePlainFormsWritten)
{
    struct Case { const char* text; bool valid; double value; };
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
        if (c.valid && value)
            EXPECT_DOUBLE_EQ (*value, c.value) << c.text;
    }
}
