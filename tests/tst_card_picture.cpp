#include "card_catalogue.h"
#include "card_picture.h"
#include "design_picture.h"
#include "double_density.h"
#include "picture_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

/// The whole file of a card picture beside the program, or one damaged as a disk or a copy
/// damages it: "cut" short, or with a "hole" (its end marker kept, data cut out).
QByteArray cardBytes(const QString &name, const QString &damage)
{
    QFile card(QStringLiteral(APP_DIR "/") + name);
    if (!card.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    QByteArray whole = card.readAll();
    if (damage == QLatin1String("cut"))
        return whole.left(whole.size() * 2 / 3);
    if (damage == QLatin1String("hole"))
        return whole.left(whole.size() * 2 / 3) + QByteArray("\xFF\xD9", 2);
    return whole;
}

} // namespace

class tst_CardPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesAreTheCataloguesNames_data();
    void picturesAreTheCataloguesNames();
    void damagedPictureIsAnError_data();
    void damagedPictureIsAnError();
    void damagedDoubleDensityCardIsAnError_data();
    void damagedDoubleDensityCardIsAnError();
    void childShowsDoubleDensityCard();
    void everyDoubleDensityPictureReadsWhole();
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
    const QImage image = WindowKit::readPicture(path, &why);
    QCOMPARE(image.isNull(), !problem.isEmpty());
    if (problem.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(problem, Qt::CaseInsensitive), qPrintable(why));
}

void tst_CardPicture::damagedDoubleDensityCardIsAnError_data()
{
    QTest::addColumn<QString>("damage");  // of the card's double-density file
    QTest::addColumn<QString>("problem"); // empty: the card is shown

    // On a dense screen the double-density file is read as the card's own file is: one that
    // cannot be read whole stops the program naming it, never a card drawn grey below its cut.
    QTest::newRow("whole") << "none"
                           << "";
    QTest::newRow("cut short") << "cut"
                               << "card@2x.jpg: the file is cut short.";
    QTest::newRow("end marker kept, data cut out") << "hole"
                                                   << "Corrupt JPEG data";
    // None at all: the card's own picture is enlarged.
    QTest::newRow("missing") << "missing"
                             << "";
}

void tst_CardPicture::damagedDoubleDensityCardIsAnError()
{
    QFETCH(QString, damage);
    QFETCH(QString, problem);
    const QString name = CardCatalogue::pictureFileName(39);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString single = dir.filePath(QStringLiteral("card.jpg"));
    const QString doubled = WindowKit::doubleDensityPath(single);
    writeBytes(single, cardBytes(name, QStringLiteral("none")));
    if (damage != QLatin1String("missing"))
        writeBytes(doubled, cardBytes(WindowKit::doubleDensityPath(name), damage));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVARA_TEST_CHILD"), single);
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childShowsDoubleDensityCard")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (problem.isEmpty()) {
        QCOMPARE(process.exitCode(), 0);
        // The picture shown is the double-density file's, pixel for pixel, when there is one.
        const QString from = damage == QLatin1String("missing") ? QStringLiteral("enlarged") : QStringLiteral("double");
        QVERIFY2(out.contains(QStringLiteral("shown from the ") + from + QStringLiteral(" picture")),
                 qPrintable(out + err));
    } else {
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("zelvara: Cannot load the card picture ")
                              + QDir::toNativeSeparators(doubled)),
                 qPrintable(err));
        QVERIFY2(err.contains(problem, Qt::CaseInsensitive), qPrintable(err));
        QVERIFY2(!out.contains(QLatin1String("shown")), qPrintable(out));
    }
}

void tst_CardPicture::childShowsDoubleDensityCard()
{
    const QString single = qEnvironmentVariable("ZELVARA_TEST_CHILD");
    if (single.isEmpty())
        QSKIP("runs only as the child process of damagedDoubleDensityCardIsAnError");
    const QString doubled = WindowKit::doubleDensityPath(single);
    // Drawn at twice the device pixels, as on a screen at scale factor 2.
    const QPixmap shown = WindowKit::pictureForScreen(WindowKit::loadCardPicture(single), doubled, 1.0, 2.0);
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    const QImage pixels = shown.toImage().convertToFormat(QImage::Format_RGB32);
    if (QFile::exists(doubled) && pixels == QImage(doubled).convertToFormat(QImage::Format_RGB32))
        std::printf("shown from the double picture\n");
    else if (!QFile::exists(doubled) && pixels.size() == QImage(single).size() * 2)
        std::printf("shown from the enlarged picture\n");
    std::fflush(stdout);
}

void tst_CardPicture::everyDoubleDensityPictureReadsWhole()
{
    // Every double-density picture the program may read is whole by the reader's checks: the
    // card files beside the program and the compiled-in pictures.
    QStringList pictures;
    for (const QString &file : QDir(QStringLiteral(APP_DIR)).entryList({QStringLiteral("*@2x.jpg")}, QDir::Files))
        pictures << QStringLiteral(APP_DIR "/") + file;
    QDirIterator it(QStringLiteral(":/zelvara"), {QStringLiteral("*@2x.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pictures << it.next();
    QCOMPARE(pictures.filter(QStringLiteral(".jpg")).size(), CardCatalogue::DeckSize);
    QVERIFY(pictures.contains(QStringLiteral(":/zelvara/card_back@2x.png")));
    for (const QString &path : std::as_const(pictures)) {
        QString problem;
        QVERIFY2(!WindowKit::readPicture(path, &problem).isNull(), qPrintable(path + QStringLiteral(": ") + problem));
        QVERIFY2(problem.isEmpty(), qPrintable(path + QStringLiteral(": ") + problem));
    }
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
