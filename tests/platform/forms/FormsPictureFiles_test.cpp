// The picture readers open their file through the file gate: a pipe, /dev/zero, a folder or
// another account's link in a shared folder fails each at once, in its own documented way.

#include "FormsControls.h"
#include "GraphicsBitmap.h"
#include "GraphicsTypes.h"

#include "ReadersByName.h"
#include "TempDirTest.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>

namespace {

class PictureFiles : public TTempDirTest {};

QByteArray Png() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(PictureFiles, APipeADeviceAFolderOrAnotherAccountsLinkFailsAtOnce) {
    const std::vector<TReaderByName> readers = {
        {"TBitmap::LoadFromFile", Png(),
         [](const QString& path) {
             try {
                 TBitmap bitmap;
                 bitmap.LoadFromFile(path);
                 return bitmap.Width() == 3;
             } catch (const EInvalidGraphic&) {
                 return false;
             }
         }},
        {"TImage::LoadFromFile", Png(),
         [](const QString& path) { return TImage().LoadFromFile(path); }},
    };
    ExpectEachReaderRefusesWhatIsNoFileOfTheUsers(dir.path(), readers);
}

// A name that starts with ':' is a picture compiled into the program (Qt's own, here).
TEST(PictureResources, TImageLoadsACompiledInPicture) {
    QDirIterator pictures(":/", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(pictures.hasNext()) << "Qt's widgets compile in their style's pictures";
    const QString name = pictures.next();
    EXPECT_TRUE(TImage().LoadFromFile(name)) << name.toStdString();
    EXPECT_FALSE(TImage().LoadFromFile(":/no such picture.png"));
}

} // namespace
