#pragma once
// Private helpers of Dud_stringl: the unit folds letter case for A-Z only, so
// a folded text keeps the length and the positions of the original.

#include <QString>
#include <QStringView>

namespace dud_stringl {

// The blank that pads and separates the words of the string routines.
inline constexpr QChar kBlank = u' ';

inline QChar AsciiLower(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

inline QChar AsciiUpper(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// The text with A-Z turned into a-z.
inline QString AsciiLowerCopy(QStringView s) {
    QString r(s.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (const QChar c : s)
        *out++ = AsciiLower(c);
    return r;
}

// The text with a-z turned into A-Z.
inline QString AsciiUpperCopy(QStringView s) {
    QString r(s.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (const QChar c : s)
        *out++ = AsciiUpper(c);
    return r;
}

// Equal after folding A-Z into a-z.
inline bool AsciiEqualIgnoreCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// Index of the first occurrence of a non-empty needle at or after from (>= 0),
// compared with case; -1 when there is none.
inline qsizetype FindFrom(QStringView text, QStringView needle, qsizetype from) {
    if (from > text.size() - needle.size())
        return -1;
    if (needle.size() == 1)
        return text.indexOf(needle.front(), from);
    return text.indexOf(needle, from);
}

// A needle and a text as a search sees them: as they stand, or both with A-Z
// folded (positions stay those of the originals).
class SearchPair {
public:
    SearchPair(QStringView needle, QStringView text, bool fold) : needle_(needle), text_(text) {
        if (!fold)
            return;
        foldedNeedle_ = AsciiLowerCopy(needle);
        foldedText_ = AsciiLowerCopy(text);
        needle_ = foldedNeedle_;
        text_ = foldedText_;
    }
    SearchPair(const SearchPair&) = delete;
    SearchPair& operator=(const SearchPair&) = delete;

    QStringView Needle() const { return needle_; }
    QStringView Text() const { return text_; }

private:
    QString foldedNeedle_, foldedText_;
    QStringView needle_, text_;
};

} // namespace dud_stringl
