#include "card_catalogue.h"
#include "card_picture.h"
#include "design_picture.h"
#include "double_density.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

class tst_CardPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesAreTheCataloguesNames_data();
    void picturesAreTheCataloguesNames();
    void damagedPictureIsAnError_data();
    void damagedPictureIsAnError();
    void storedPixelsAreThePictures_data();
    void storedPixelsAreThePictures();
};

void tst_CardPicture::picturesAreTheCataloguesNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("listed"); // by the build (assets/CMakeLists.txt)
    QTest::addColumn<QString>("folder");     // of the pictures in assets/

    const auto listed = [](const char *names) { return QString::fromLatin1(names).split(QLatin1Char(' ')); };
    QTest::newRow("card pictures") << "card" << listed(CARD_FILES) << "cards";
    QTest::newRow("thumbnails") << "thumbnail" << listed(THUMB_FILES) << "design/thumbs";
}

void tst_CardPicture::picturesAreTheCataloguesNames()
{
    // Every card has its picture and its thumbnail, each with a double-density version, under
    // the names the program reads: the build lists those and no other, and assets/ holds those
    // and no other.
    QFETCH(QString, kind);
    QFETCH(QStringList, listed);
    QFETCH(QString, folder);

    QStringList expected;
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QString name = kind == QLatin1String("card")
                                 ? CardCatalogue::pictureFileName(card)
                                 : QStringLiteral("design/thumbs/") + CardCatalogue::controlSuffix(card) + ".png";
        expected << name << WindowKit::doubleDensityPath(name);
    }
    expected.sort();
    listed.sort();
    QCOMPARE(listed, expected);

    QStringList inAssets;
    const QString prefix = kind == QLatin1String("card") ? QString() : folder + QLatin1Char('/');
    for (const QString &file : QDir(QStringLiteral(ASSETS_DIR "/") + folder).entryList(QDir::Files | QDir::Hidden))
        inAssets << prefix + file;
    inAssets.sort();
    QCOMPARE(inAssets, expected);

    if (kind == QLatin1String("card")) {
        // The build copied them beside the program, and no other picture.
        QStringList inAppDir = QDir(QStringLiteral(APP_DIR)).entryList({QStringLiteral("*.jpg")}, QDir::Files);
        inAppDir.sort();
        QCOMPARE(inAppDir, expected);
    } else {
        // The recall window reads them from the program's resources: the double-density ones
        // as they are, the others as their stored pixels.
        for (const QString &name : std::as_const(expected)) {
            QString resource = QStringLiteral(":/zelvara/thumbs/") + QFileInfo(name).fileName();
            if (!name.contains(QLatin1String("@2x")))
                resource.replace(QLatin1String(".png"), QLatin1String(".pixels"));
            QVERIFY2(QFile::exists(resource), qPrintable(resource));
        }
    }
}

void tst_CardPicture::damagedPictureIsAnError_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("problem"); // empty: the picture is whole

    QTest::newRow("whole picture") << "none"
                                   << "";
    // A picture that cannot be read whole is an error like a missing one, never a grey card.
    QTest::newRow("cut short") << "cut"
                               << "the file is cut short";
    QTest::newRow("end marker kept, data cut out") << "hole"
                                                   << "Corrupt JPEG data";
    QTest::newRow("missing") << "missing"
                             << "file not found";
}

void tst_CardPicture::damagedPictureIsAnError()
{
    QFETCH(QString, damage);
    QFETCH(QString, problem);

    QFile card(QStringLiteral(APP_DIR "/") + CardCatalogue::pictureFileName(39));
    QVERIFY(card.open(QIODevice::ReadOnly));
    const QByteArray whole = card.readAll();
    QVERIFY(whole.endsWith("\xFF\xD9"));
    QByteArray bytes = whole;
    if (damage == QLatin1String("cut"))
        bytes.truncate(whole.size() * 2 / 3);
    else if (damage == QLatin1String("hole"))
        bytes = whole.left(whole.size() * 2 / 3) + QByteArray("\xFF\xD9", 2);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("card.jpg"));
    if (damage != QLatin1String("missing")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QString why;
    const QImage image = WindowKit::readWholePicture(path, &why);
    QCOMPARE(image.isNull(), !problem.isEmpty());
    if (problem.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(problem, Qt::CaseInsensitive), qPrintable(why));
}

void tst_CardPicture::storedPixelsAreThePictures_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("design"); // the picture in assets/design it was made from

    // Every picture compiled in as its pixels, and no other: each has its design picture.
    QDirIterator it(QStringLiteral(":/zelvara"), {QStringLiteral("*.pixels")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList stored;
    while (it.hasNext())
        stored << it.next();
    stored.sort();
    QVERIFY(stored.contains(QStringLiteral(":/zelvara/card_back.pixels")));
    QVERIFY(stored.contains(QStringLiteral(":/zelvara/icon_16.pixels")));
    QCOMPARE(stored.filter(QStringLiteral("/thumbs/")).size(), CardCatalogue::DeckSize);
    for (const QString &name : std::as_const(stored)) {
        QString design = name.mid(QStringLiteral(":/zelvara/").size());
        design.replace(QLatin1String(".pixels"), QLatin1String(".png"));
        QTest::newRow(qPrintable(name)) << name << QStringLiteral(ASSETS_DIR "/design/") + design;
    }
}

void tst_CardPicture::storedPixelsAreThePictures()
{
    // The stored pixels are those of the pixmap the design picture makes: the same pixels in
    // the same format, so that every window draws exactly what the picture holds.
    QFETCH(QString, stored);
    QFETCH(QString, design);

    const QImage picture(design);
    QVERIFY2(!picture.isNull(), qPrintable(design));
    const QImage expected = QPixmap::fromImage(picture).toImage();
    const QImage shown = WindowKit::loadDesignPicture(stored).toImage();
    QCOMPARE(shown.format(), expected.format());
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
}

QTEST_MAIN(tst_CardPicture)
#include "tst_card_picture.moc"
