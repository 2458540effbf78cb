/*
 * Joins a table of text pieces into one string, adding after each piece as many CR LF pairs as its
 * entry asks for. The breaks are kept as counts beside the text, so the wording can change without
 * touching the line structure.
 */
#include "info_window/information_text.h"

#include <array>
#include <string_view>

namespace lurrin {

namespace {

// One break ends the line, so a count of 2 leaves one empty line after the piece and a count of 3
// leaves two. The last piece has 0, so the text ends without a break.
struct Piece {
    std::u16string_view text;
    int lineBreaksAfter;
};

// Each piece ends where the guide breaks its line; empty lines come from the extra breaks.
constexpr std::array<Piece, 14> kPieces{{
    {u"When you register your site with a search engine the search engine automatically sends ", 1},
    {u"a program that looks at your meta tags within your web page.", 2},
    {u"Meta Tags are information held in your web page to tell the search engine about your web "
     u"site",
     3},
    {u"To get the best from the search engines you should have meta tags and there information on "
     u"every",
     1},
    {u"page in your web site.", 2},
    {u"Meta Tag Title", 1},
    {u"The title tag is what search engines use to refer to your site,so use a tile that is "
     u"descriptive",
     1},
    {u"and will attract sufers. The title tag will also appear as a surfer's bookmark or favorite",
     1},
    {u"listing if they bookmark your site. (Length limit - 69 characters) ", 2},
    {u"Meta Tag Description", 1},
    {u"This is the description that will appear in the search engines. (Length limit - 1000 "
     u"characters) ",
     2},
    {u"Meta Tag Keywords", 1},
    {u"Select keywords that a surfer would enter to find your site. We recommend that you include "
     u"common",
     1},
    {u"spelling mistakes  as well as  products and services offered by your web page. ", 0},
}};

}  // namespace

std::u16string informationText() {
    std::u16string text;
    for (const Piece& piece : kPieces) {
        text.append(piece.text);
        // A count of 2 appends "\r\n\r\n"; a count of 0 skips the loop.
        for (int i = 0; i < piece.lineBreaksAfter; ++i) text.append(u"\r\n");
    }
    return text;
}

}  // namespace lurrin
