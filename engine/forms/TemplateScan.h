// One pass over a template by HTML's own tokenizing rules: where its shown text lies, and the values of its src
// attributes, so that filling it and finding its images agree with what a browser or a mail client reads.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

enum class TextKind {
    kMarkup,  // text between tags, where markup may be put
    kPlain,   // the content of <title> or <textarea>: text only, character references read, tags not
    kRaw,     // the content of <xmp> or <plaintext>: shown as it stands, neither references nor tags read
};

// A stretch of shown text: bytes begin to end of the template. The plain text of one element is one run.
struct TextRun {
    std::size_t begin;
    std::size_t end;
    TextKind kind;
};

// The value of an attribute, or the address in it: bytes begin to end of the template, blanks around it left out.
struct AttributeValue {
    std::size_t begin;
    std::size_t end;
};

struct TemplateScan {
    std::vector<TextRun> text;
    // Of start tags only (those in conditional comments too): the first src and background of each, and the address
    // of each candidate of its first srcset.
    std::vector<AttributeValue> sources;
    // The charset names that <meta> elements declare, in a charset attribute or after the charset= of content.
    std::vector<AttributeValue> charsets;
};

// The shown text and the sources of html in one pass. The content of <script> (its escaped and double-escaped
// parts as HTML ends them), <style> and the other elements whose content is never text is no text; comments (<!-->,
// <!--->, --!> as HTML ends them), doctypes and processing instructions are none either.
TemplateScan ScanTemplate(std::string_view html);

}  // namespace engine
