// The library's readers of a file by name open it through the file gate: a pipe, /dev/zero, a
// folder or another account's link in a shared folder fails each at once, in its own documented
// way; and none holds more than a bounded part of one line, tag, word or name.

#include "Dud_datatable.h"
#include "Dud_dstruct.h"
#include "Dud_filesys.h"
#include "Dud_math2.h"
#include "Dud_matrix.h"
#include "Dud_rchart_item.h"
#include "Dud_statis.h"

#include "ReadersByName.h"
#include "RtlExceptions.h"
#include "TempDirTest.h"

#include <cstdint>
#include <cstring>

namespace {

class ReadersByName : public TTempDirTest {
protected:
    // The bytes save writes to a file.
    QByteArray Saved(const std::function<void(const QString&)>& save) {
        const QString path = Path("saved");
        save(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.remove();
        return bytes;
    }
};

// True when action returns normally, false when it raises E.
template <class E> bool Returns(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const E&) {
        return false;
    }
}

// The head of a model file: its magic line, version 3 and the counts, as the model's writer
// puts them.
QByteArray ModelHead(std::int32_t nx, std::int32_t ny) {
    QByteArray head = "#DLABPLS\r\n";
    for (const std::int32_t word : {std::int32_t(3), nx, ny, std::int32_t(0)})
        head.append(reinterpret_cast<const char*>(&word), sizeof word);
    return head;
}

QByteArray ItemFile(const QString& longText) {
    TLongTextArray texts;
    texts[1] = longText;
    return EncodeRcItemFile(TrcItemFileKind::Data, nullptr, 0, texts, 1);
}

TEST_F(ReadersByName, APipeADeviceAFolderOrAnotherAccountsLinkFailsAtOnce) {
    TMatrix matrix;
    matrix.Resize(2, 2);
    matrix.SetVal(1, 1, 5);
    TMat4D cube;
    cube.Resize(2, 1, 1, 1);
    const QByteArray cubeFile = Saved([&](const QString& path) { cube.SaveBinary(path, 0, 0); });
    const QString target = Path("target");
    const std::vector<TReaderByName> readers = {
        {"CheckTextFileType", "\xEF\xBB\xBFtext",
         [](const QString& path) {
             return Returns<EInOutError>([&] { CheckTextFileType(path); });
         }},
        {"EnsureCRLFInFile", "a\rb",
         [&](const QString& path) {
             return Returns<EInOutError>([&] { EnsureCRLFInFile(path, target); });
         }},
        {"FileCopyFeedBk", "copied",
         [&](const QString& path) {
             int result = 0;
             return Returns<EInOutError>(
                        [&] { result = FileCopyFeedBk(path, target, false, {}); }) &&
                    result == fcOK;
         }},
        {"CalcCRC32ofFile", "checked",
         [](const QString& path) { return CalcCRC32ofFile(path) != 0; }},
        {"SHA1FromFile", "hashed",
         [](const QString& path) { return Returns<EInOutError>([&] { SHA1FromFile(path); }); }},
        {"TMatrix::LoadBinary", Saved([&](const QString& path) { matrix.SaveBinary(path); }),
         [](const QString& path) {
             TMatrix read;
             return Returns<EInOutError>([&] { read.LoadBinary(path); });
         }},
        {"TMat4D::AppendToBinaryFile", cubeFile,
         [&](const QString& path) {
             return Returns<EInOutError>([&] { cube.AppendToBinaryFile(path, 0, 0); });
         }},
        {"TDataTable::ImportFromCSV", "a;b\n1;2\n",
         [](const QString& path) {
             TDataTable table;
             return Returns<EInOutError>(
                 [&] { table.ImportFromCSV(path, csvSemicolon, true, false); });
         }},
        {"LoadPLSModelComment", ModelHead(0, 0) + "comment\r\n",
         [](const QString& path) {
             QString comment;
             return LoadPLSModelComment(path, comment) == 0;
         }},
        {"ReadRcItemFile", ItemFile("text"),
         [](const QString& path) {
             TrcItemFile file;
             return ReadRcItemFile(path, TrcItemFileKind::Data, file) == 0;
         }},
    };
    ExpectEachReaderRefusesWhatIsNoFileOfTheUsers(dir.path(), readers);
}

TEST_F(ReadersByName, ALineTagWordOrNameWithoutEndIsRefusedPastTheBound) {
    const QByteArray ascHead = "comment\r\n1\r\n1\r\nFALSE TRUE FALSE FALSE\r\n";
    const std::vector<TReaderByName> readers = {
        {"TDataTable::ImportFromCSV", "",
         [](const QString& path) {
             TDataTable table;
             return Returns<EInOutError>(
                 [&] { table.ImportFromCSV(path, csvSemicolon, false, false); });
         }},
        {"TDataTable::ImportASC, a name", ascHead + "\"x",
         [](const QString& path) {
             TDataTable table;
             return Returns<EInOutError>([&] { table.ImportASC(path); });
         }},
        // Zero bytes end a word: the word's bytes are written.
        {"TDataTable::ImportASC, a word",
         "comment\r\n1\r\n1\r\nFALSE FALSE FALSE FALSE\r\n" + QByteArray(MaxLineBytes + 1, '7'),
         [](const QString& path) {
             TDataTable table;
             return Returns<EInOutError>([&] { table.ImportASC(path); });
         }},
        {"TCurveFit::ImportASC, a name", "c\r\n2\r\n1\r\nFALSE TRUE FALSE FALSE\r\n\"x",
         [](const QString& path) {
             TCurveFit fit;
             return Returns<EInOutError>([&] { fit.ImportASC(path); });
         }},
        {"TMatrix::LoadFromXMLFile, a tag", "<matrix sig=\"DORAVadir\" dim=\"2\">\r\n<numcols",
         [](const QString& path) { return TMatrix().LoadFromXMLFile(path, QString()); }},
        {"TMatrix::LoadFromXMLFile, contents", "<matrix sig=\"DORAVadir\" dim=\"2\">\r\n<numcols>",
         [](const QString& path) { return TMatrix().LoadFromXMLFile(path, QString()); }},
        {"TStringArray::LoadFromXMLFile, contents", "<strarray sig=\"DORAVadir\">\r\n<numcols>",
         [](const QString& path) {
             TStringArray array;
             bool loaded = false;
             return Returns<EInOutError>(
                        [&] { loaded = array.LoadFromXMLFile(path, QString()); }) &&
                    loaded;
         }},
        {"LoadPLSModelComment", ModelHead(0, 0),
         [](const QString& path) {
             QString comment;
             return LoadPLSModelComment(path, comment) != -1;
         }},
        {"TPLSModel::LoadModelCoefficients, a name", ModelHead(1, 0) + "comment\r\n",
         [](const QString& path) {
             TPLSModel model;
             QString comment;
             return model.LoadModelCoefficients(path, comment) != -1;
         }},
        {"ReadRcItemFile", ItemFile("").chopped(2),
         [](const QString& path) {
             TrcItemFile file;
             return ReadRcItemFile(path, TrcItemFileKind::Data, file) != rcfFileError;
         }},
    };
    ExpectEachReaderStopsAtTheLineBound(dir.path(), readers);
}

} // namespace
