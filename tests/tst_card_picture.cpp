#include "card_catalogue.h"
#include "card_picture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class tst_CardPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedPictureIsAnError_data();
    void damagedPictureIsAnError();
};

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
                             << "not found";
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
    const QImage image = readWholePicture(path, &why);
    QCOMPARE(image.isNull(), !problem.isEmpty());
    if (problem.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(problem, Qt::CaseInsensitive), qPrintable(why));
}

QTEST_MAIN(tst_CardPicture)
#include "tst_card_picture.moc"
