// Fuzz target: the tag readers of strings and streams (XML-like object files),
// the attribute scanner, the entity decoder and the line readers. An element
// read tag by tag (TXmlTagReader) must give what its contents held whole give.
// Option byte: bit 0 UTF-8 text, bits 1-3 the line-end mode.

#include "FuzzTarget.h"

#include "Dud_streams.h"
#include "Dud_stringl.h"

#include <QBuffer>

namespace {

const QStringList kTagList = {QStringLiteral("matrix"), QStringLiteral("/matrix"),
                              QStringLiteral("row"), QStringLiteral("a"), QStringLiteral("")};
const std::vector<QString> kTagVector(kTagList.begin(), kTagList.end());

// The elements TXmlTagReader enters: "matrix" and "row".
bool Enters(int index) {
    return index == 0 || index == 2;
}

// Reads Bytes as ReadNextTagInStream does, and the contents of the elements Enters names with
// ReadNextTagInString; a TXmlTagReader over a copy, entering those elements, must read the
// same tags and leave each element where the other reading left it.
void CompareElementReading(const QByteArray& Bytes) {
    QByteArray heldBytes = Bytes, readBytes = Bytes;
    QBuffer held(&heldBytes), read(&readBytes);
    held.open(QIODevice::ReadOnly);
    read.open(QIODevice::ReadOnly);
    TXmlTagReader reader(read);
    QString heldAttributes, heldContents, attributes, contents;
    for (int guard = 0; !held.atEnd() && guard <= Bytes.size(); ++guard) {
        const int tag = ReadNextTagInStream(held, kTagVector, heldAttributes, heldContents);
        if (reader.ReadTag(kTagVector, Enters, attributes, contents) != tag ||
            attributes != heldAttributes)
            __builtin_trap();
        if (!Enters(tag)) {
            if (contents != heldContents)
                __builtin_trap();
            continue;
        }
        QString innerAttributes, innerContents;
        for (int position = 1; position <= heldContents.size();) {
            const int inner = ReadNextTagInString(heldContents, position, kTagList, innerAttributes,
                                                  innerContents);
            if (reader.ReadInnerTag(kTagList, attributes, contents) != inner ||
                attributes != innerAttributes || contents != innerContents)
                __builtin_trap();
        }
        if (reader.ReadInnerTag(kTagList, attributes, contents) != kTagList.size() - 1 ||
            !attributes.isEmpty() || !contents.isEmpty())
            __builtin_trap();
        reader.LeaveElement();
        if (read.pos() != held.pos())
            __builtin_trap();
    }
}

} // namespace

SORVAN_FUZZ_TARGET(tags) {
    const sorvan_fuzz::TInput in(data, size);
    const QString text = sorvan_fuzz::Text(in.Rest, in.Options & 1);
    const int lineEndMode = (in.Options >> 1) & 7;

    QString attributes, contents;
    // Each call moves on or ends; a position that stands still would loop.
    for (int position = 1, guard = 0; position <= text.size() && guard <= text.size(); ++guard) {
        const int before = position;
        ReadNextTagInString(text, position, kTagList, attributes, contents);
        ScanForXMLAttrib(attributes, QStringLiteral("name"));
        if (position <= before)
            break;
    }
    for (int start = 1, guard = 0; start <= text.size() && guard <= text.size(); ++guard) {
        int end = start;
        bool isEnd = false;
        DetectNextTagInString(text, start, end, kTagList, attributes, isEnd);
        if (end < start)
            break;
        start = end + 1;
    }
    DecodeXMLText(text);
    EncodeXMLText(text, in.Options & 16);
    for (int pos = 1, guard = 0; pos <= text.size() && guard <= text.size(); ++guard) {
        bool eot = false;
        const int before = pos;
        ReadLnString(text, pos, eot, lineEndMode);
        if (eot || pos <= before)
            break;
    }

    CompareElementReading(in.Rest);

    QByteArray bytes = in.Rest;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    for (int guard = 0; !stream.atEnd() && guard <= bytes.size(); ++guard)
        ReadNextTagInStream(stream, kTagVector, attributes, contents);
    stream.seek(0);
    for (int guard = 0; !stream.atEnd() && guard <= bytes.size(); ++guard)
        if (ScanStreamForXMLTag(stream, QStringLiteral("row"), attributes, contents) != 0)
            break;
    stream.seek(0);
    int index = 0;
    for (int guard = 0; !stream.atEnd() && guard <= bytes.size(); ++guard)
        ReadStreamUntilTagList(stream, {QStringLiteral("<row"), QStringLiteral("</a>")}, index);
    stream.seek(0);
    int status = 0;
    for (int guard = 0; !stream.atEnd() && guard <= bytes.size(); ++guard)
        ReadStreamUntil(stream, QStringLiteral("</Row>"), status);
    stream.seek(0);
    for (int guard = 0; !stream.atEnd() && guard <= bytes.size(); ++guard) {
        bool end = false;
        ReadLnStream(stream, end, lineEndMode);
    }
    return 0;
}
