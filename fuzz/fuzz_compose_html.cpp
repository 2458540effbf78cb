// The composed meta elements read by an HTML5 parser: whatever the user typed, the page gets
// exactly three meta elements, and each content attribute holds the text as typed, changed
// only where HTML itself changes such text on the way in. Every escaping path this processor
// runs must give the very text of the plainly written reference.
//
// Input: two little-endian 16-bit numbers, then UTF-16LE code units (any, lone surrogates
// too; an odd last byte is dropped). The first number modulo (units + 1) is the title's
// length, the second modulo (units left + 1) the description's; the keywords get the rest.
#include <gumbo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "main_window/meta_tags.h"
#include "text/html_escape.h"

namespace {

using lurrin::fuzz::hex;

constexpr char32_t kReplacement = 0xFFFD;

bool isNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Controls other than NUL and the ASCII white space (tab, LF, FF, CR).
bool isOtherControl(char32_t c) {
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) ||
           (c >= 0x7F && c <= 0x9F);
}

// What an HTML parser's attribute value holds for text the composer wrote into it. Every
// change here is made by HTML on the way in, none by the composer:
// - A lone surrogate has no UTF-8 form; the page gets U+FFFD for it, as from a browser's
//   encoder, and as the input stream's decoder gives for bytes it cannot decode.
// - CR LF and a lone CR become LF: the input stream normalizes line breaks first.
// - NUL becomes U+FFFD: the attribute value states of the tokenizer replace it.
// - Other controls and the noncharacters are parse errors in the input stream. A browser
//   keeps them; gumbo 0.10 replaces each with U+FFFD (tried for every code point).
std::string asParsed(std::u16string_view text) {
    std::string out;
    bool afterCr = false;
    lurrin::fuzz::forEachCodePoint(text, kReplacement, [&](char32_t c) {
        if (c == u'\n' && afterCr) {
            afterCr = false;  // the LF of a CR LF, already written for the CR
            return;
        }
        afterCr = c == u'\r';
        if (afterCr) c = u'\n';
        if (c == 0 || isOtherControl(c) || isNoncharacter(c)) c = kReplacement;
        lurrin::fuzz::appendUtf8(out, c);
    });
    return out;
}

// The tree as text: elements as tags, text and white space as they are, comments marked.
void outline(const GumboNode& node, std::string& out, std::vector<const GumboElement*>& metas) {
    switch (node.type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& element = node.v.element;
            const std::string tag = gumbo_normalized_tagname(element.tag);
            if (element.tag == GUMBO_TAG_META) metas.push_back(&element);
            out += "<" + tag + ">";
            for (unsigned i = 0; i < element.children.length; ++i) {
                outline(*static_cast<const GumboNode*>(element.children.data[i]), out, metas);
            }
            out += "</" + tag + ">";
            break;
        }
        case GUMBO_NODE_COMMENT:
            out += "<!--" + std::string(node.v.text.text) + "-->";
            break;
        case GUMBO_NODE_DOCUMENT:
            out += "<!document>";
            break;
        default:
            out += node.v.text.text;
            break;
    }
}

std::u16string_view take(std::u16string_view& units, std::uint16_t length) {
    const std::u16string_view part = units.substr(0, length % (units.size() + 1));
    units.remove_prefix(part.size());
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto lengthAt = [&](std::size_t i) {
        return static_cast<std::uint16_t>(data[i] | data[i + 1] << 8);
    };
    std::u16string all;
    for (std::size_t i = 4; i + 1 < size; i += 2) all += static_cast<char16_t>(lengthAt(i));
    std::u16string_view units = all;
    const std::u16string_view title = take(units, lengthAt(0));
    const std::u16string_view description = take(units, lengthAt(2));
    const std::u16string_view keywords = units;

    const std::u16string composed = lurrin::composeMetaTags(title, description, keywords);
    const std::string html = lurrin::fuzz::toUtf8(composed, kReplacement);
    GumboOutput* parsed = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());

    std::string tree;
    std::vector<const GumboElement*> metas;
    const GumboDocument& document = parsed->document->v.document;
    for (unsigned i = 0; i < document.children.length; ++i) {
        outline(*static_cast<const GumboNode*>(document.children.data[i]), tree, metas);
    }
    // Implied html, head and body; between the elements the LF of each CR LF. So three metas.
    FUZZ_CHECK_MSG(tree ==
                       "<html><head><meta></meta>\n<meta></meta>\n<meta></meta></head>"
                       "<body></body></html>",
                   tree + "\nfrom " + hex(html));

    const std::array<std::string_view, 3> names{"title", "description", "keywords"};
    const std::array<std::u16string_view, 3> typed{title, description, keywords};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const GumboVector& attributes = metas[i]->attributes;
        FUZZ_CHECK_MSG(attributes.length == 2, hex(html));
        const auto* name = static_cast<const GumboAttribute*>(attributes.data[0]);
        const auto* content = static_cast<const GumboAttribute*>(attributes.data[1]);
        FUZZ_CHECK_MSG(std::string_view(name->name) == "name" && name->value == names[i],
                       hex(html));
        const std::string expected = asParsed(typed[i]);
        FUZZ_CHECK_MSG(std::string_view(content->name) == "content" && content->value == expected,
                       std::string(names[i]) + " typed:    " + hex(typed[i]) +
                           "\nexpected: " + hex(expected) + "\nparsed:   " + hex(content->value) +
                           "\nfrom:     " + hex(html));
    }
    gumbo_destroy_output(&kGumboDefaultOptions, parsed);

    const std::u16string reference = lurrin::escapeAttributeForReference(all);
    for (const auto path :
         {lurrin::EscapePath::Plain, lurrin::EscapePath::Sse2, lurrin::EscapePath::Avx2}) {
        if (!lurrin::canRun(path)) continue;
        const std::string name = lurrin::nameOf(path);
        const std::u16string escaped = lurrin::escapeAttribute(all, path);
        FUZZ_CHECK_MSG(escaped == reference, "path " + name + " typed: " + hex(all) +
                                                 "\nreference: " + hex(reference) +
                                                 "\nescaped:   " + hex(escaped));
        FUZZ_CHECK_MSG(lurrin::composeMetaTags(title, description, keywords, path) == composed,
                       "path " + name + " composed otherwise, typed: " + hex(all));
    }
    return 0;
}
