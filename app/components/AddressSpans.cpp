/*
 * Finds the addresses in a text once, at construction, as ordered half-open ranges of whole words,
 * then answers line-break questions from them. The answers move a cursor forward through the
 * ranges, so an object serves one pass along its text.
 */
#include "app/components/AddressSpans.h"

#include <QStringView>

namespace rodad {

namespace {

// Whether a run of text without spaces is a web or mail address, leading and trailing
// punctuation included.
bool isAddress(QStringView word)
{
    const qsizetype scheme = word.indexOf(QLatin1String("://"));
    if (scheme > 0 && word.at(scheme - 1).isLetterOrNumber())
        return true;
    qsizetype first = 0;
    while (first < word.size() && !word.at(first).isLetterOrNumber())
        ++first;
    if (word.sliced(first).startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return true;
    const qsizetype at = word.indexOf(QLatin1Char('@'));
    return at > 0 && word.indexOf(QLatin1Char('.'), at + 2) > at + 1;
}

} // namespace

AddressSpans::AddressSpans(const QString& text)
{
    if (!text.contains(QLatin1String("://")) && !text.contains(QLatin1String("www."), Qt::CaseInsensitive)
        && !text.contains(QLatin1Char('@')))
        return;
    int start = 0;
    while (start < text.size()) {
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        int end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        if (end > start && isAddress(QStringView(text).sliced(start, end - start)))
            m_spans.emplace_back(start, end);
        start = end;
    }
}

int AddressSpans::startCutAt(int position)
{
    // A span that ends at or before the position is dropped for good. With a span from 5 to 10,
    // position 7 returns 5, while 5 and 10 both give -1, since neither cuts it.
    while (m_next < m_spans.size() && m_spans[m_next].second <= position)
        ++m_next;
    if (m_next < m_spans.size() && m_spans[m_next].first < position)
        return m_spans[m_next].first;
    return -1;
}

} // namespace rodad
