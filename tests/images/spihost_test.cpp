/*
 * Runs the picture plug-in host against a real GIF plug-in and against test plug-ins that answer
 * wrongly. Plug-ins enter in one of three ways: by the main window's search of the program folder,
 * through the fixture's manager, or straight from TSPI::LoadSPI. Pictures then go through
 * TSPIGraphic, which throws when it fails, or through LoadPictureFromFile, which returns an error
 * value and can also use Qt's readers. The manager and the table of registered graphic classes are
 * shared by the whole process, so a manager has to exist before a picture is loaded through a
 * plug-in and be gone before the next test starts.
 */
#include "images/pictureplugins.h"
#include "tests/images/spitestutil.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// ---------------------------------------------------------------------------
// The search of the main window

TEST_F(SpiTest, TheMainWindowsSearchKeepsOnlyPluginsWithAGifPattern)
{
    install(gifPlugin(), QStringLiteral("ifgif.spi"));
    install(testPlugin("gifupper"), QStringLiteral("upper.spi"));        // "*.GIF": kept
    install(testPlugin("gifcombined"), QStringLiteral("combined.spi"));  // "*.gif;*.bad": refused
    install(testPlugin("decoder"), QStringLiteral("decoder.spi"));       // no GIF: refused
    install(testPlugin("nopicture"), QStringLiteral("nopicture.spi"));   // lacks GetPicture
    // Two more copies of the good plug-in, so only their names can keep them out: one is hidden,
    // the other has a different suffix.
    install(gifPlugin(), QStringLiteral(".hidden.spi"));
    install(gifPlugin(), QStringLiteral("ifgif.dll"));
    writeAll(programDir() + QStringLiteral("/junk.spi"), "not a shared object");
    // A folder with the right suffix is passed over in silence: it is neither counted nor told
    // below.
    QDir().mkpath(programDir() + QStringLiteral("/folder.spi"));

    // Declared before the owner, so it is destroyed after it and the handler's reference stays
    // valid for the manager's whole life.
    QStringList told;
    QObject owner;
    TSPIs* spis = InstallPicturePlugins(&owner, [&](const QString& m) { told << m; });
    ASSERT_NE(spis, nullptr);
    EXPECT_EQ(spis->objectName(), QStringLiteral("SusiePlugin"));
    // Of the nine entries only two stay, and they stand in name order.
    ASSERT_EQ(spis->Count(), 2);
    EXPECT_EQ(spis->Items(0)->FileName(), QStringLiteral("ifgif.spi"));
    EXPECT_EQ(spis->Items(1)->FileName(), QStringLiteral("upper.spi"));

    const TSPI& gif = *spis->Items(0);
    EXPECT_EQ(gif.Class(), TSPIClass::In);
    EXPECT_EQ(gif.APIVersion(), QStringLiteral("00IN"));
    EXPECT_FALSE(gif.PluginName().isEmpty());
    EXPECT_EQ(gif.Extensions(), QStringList {QStringLiteral("*.gif")});
    EXPECT_EQ(gif.Descriptions(), QStringList {QStringLiteral("GIF ファイル")});

    // The files that could not be loaded are told, each by name.
    told.sort();
    // Sorted first, so the test does not depend on the order of the reports. The refused
    // combined.spi and decoder.spi are absent: a plug-in that loads but does not fit is dropped
    // without a message.
    EXPECT_EQ(told, (QStringList {QStringLiteral("junk.spi:Susie Pluginがロードできませんでした"),
                                  QStringLiteral("nopicture.spi:Susie Pluginがロードできませんでした")}));

    // The kept plug-ins' formats are the picture class's.
    EXPECT_EQ(GraphicClassForFile(QStringLiteral("/x/A.GIF")), DefaultSPIGraphicClass());
    // Both refused plug-ins list "*.bad", so a class here would mean that a format was registered
    // before its plug-in was turned away.
    EXPECT_EQ(GraphicClassForFile(QStringLiteral("/x/a.bad")), nullptr);

    // A second search loads nothing twice.
    EXPECT_EQ(spis->Search(), 0);
    EXPECT_EQ(spis->Count(), 2);
}

// The manager belongs to the owner object passed in, not to the fixture's own pointer, so the
// inner block's end is what destroys it.
TEST_F(SpiTest, TheManagerIsOneAProcessAndItsFormatsLeaveWithTheMainWindows)
{
    install(gifPlugin(), QStringLiteral("ifgif.spi"));
    {
        QObject owner;
        TSPIs* spis = InstallPicturePlugins(&owner, {});
        // Asking again returns the existing manager, whereas constructing one directly, as below,
        // throws.
        EXPECT_EQ(InstallPicturePlugins(&owner, {}), spis);
        try {
            TSPIs second;
            ADD_FAILURE() << "a second manager was created";
        } catch (const ESPIDupCreateSPIs& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TSPIs は複数生成できません"));
        }
        EXPECT_NE(GraphicClassForFile(QStringLiteral("a.gif")), nullptr);
    }
    EXPECT_EQ(TSPIs::Instance(), nullptr);
    EXPECT_EQ(GraphicClassForFile(QStringLiteral("a.gif")), nullptr);
}

TEST_F(SpiTest, APluginMissingAnExportItsClassNeedsIsNotLoaded)
{
    QString error;
    // The file exists and opens, so the error names the absent export and the full path. For the
    // missing file below, the same string is overwritten with the general load message.
    EXPECT_EQ(TSPI::LoadSPI(testPlugin("nopicture"), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("GetPictureは[%1]では使えないSusie Plugin APIです").arg(testPlugin("nopicture")));
    EXPECT_EQ(TSPI::LoadSPI(tempPath(QStringLiteral("none.spi")), &error), nullptr);
    EXPECT_TRUE(error.endsWith(QStringLiteral(":Susie Pluginがロードできませんでした")));

    // Calling an export the plug-in lacks raises the API error.
    std::unique_ptr<TSPI> gif = TSPI::LoadSPI(gifPlugin());
    ASSERT_NE(gif, nullptr);
    try {
        // GetPreview is not needed for loading, so its absence shows only when it is called. The
        // handles start as null and no progress callback is given, as the call must fail before it
        // uses them.
        SPI_HLOCAL a = nullptr, b = nullptr;
        gif->GetPreview("x", 0, SPI_INPUT_FILE, &a, &b, nullptr, 0);
        ADD_FAILURE() << "no error";
    } catch (const ESPIInvalidAPI& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetPreviewは[%1]では使えないSusie Plugin APIです").arg(gifPlugin()));
    }
}

TEST_F(SpiTest, InformationTextsAreBoundedAndTheirPairsEnd)
{
    // Texts that fill the buffer without an end and claim 100,000 bytes.
    std::unique_ptr<TSPI> longInfo = TSPI::LoadSPI(testPlugin("longinfo"));
    ASSERT_NE(longInfo, nullptr);
    // The length equals the host's buffer size exactly: neither the claimed length nor the missing
    // terminator makes the host read further.
    EXPECT_EQ(longInfo->PluginName(), QString(kSPIInfoBufferSize, u'A'));
    EXPECT_EQ(longInfo->Extensions(), QStringList {QStringLiteral("*.bad")});
    EXPECT_EQ(longInfo->Descriptions(), QStringList {QString(kSPIInfoBufferSize, u'A')});

    // Pairs that never end stop at the bound.
    std::unique_ptr<TSPI> endless = TSPI::LoadSPI(testPlugin("endless"));
    ASSERT_NE(endless, nullptr);
    // Patterns and descriptions are cut at the same count, so the two lists still pair up by
    // index.
    EXPECT_EQ(endless->Extensions().size(), kSPIMaxFormatPairs);
    EXPECT_EQ(endless->Descriptions().size(), kSPIMaxFormatPairs);
}

TEST_F(SpiTest, EachExtensionOfAPatternTextIsRegisteredWithItsDescription)
{
    // The manager starts empty because formats are registered inside Add: a handler set after the
    // plug-in was added would not be asked about them.
    TSPIs& spis = managerWith({});
    QStringList offered;
    // The handler gets the extension without star and dot, and the class by reference. Setting the
    // class to null declines that one extension and leaves the others alone, as "bad" and "bmp"
    // show below.
    spis.OnPictureRegister = [&](TSPIs&, TInSPI&, const QString& ext, const QString& desc, const TGraphicClass*& cls) {
        offered << ext + u'=' + desc;
        if (ext == QLatin1String("bmp"))
            cls = nullptr;  // the bitmap reader keeps its files
    };
    spis.Add(TSPI::LoadSPI(testPlugin("decoder")));
    EXPECT_EQ(offered, (QStringList {QStringLiteral("bad=Bad pictures"), QStringLiteral("bmp=Bad pictures")}));
    EXPECT_EQ(GraphicClassForFile(QStringLiteral("p.bad")), DefaultSPIGraphicClass());
    EXPECT_EQ(GraphicClassForFile(QStringLiteral("p.bmp")), nullptr);
}

TEST_F(SpiTest, PluginsListingTheFilesExtensionComeFirst)
{
    // The decoder is added first on purpose: it must fall behind the two GIF plug-ins for a ".gif"
    // file, while those two keep their order of adding.
    TSPIs& spis = managerWith({testPlugin("decoder"), gifPlugin(), testPlugin("gifupper")});
    auto names = [](const QList<TSPI*>& list) {
        QStringList n;
        for (TSPI* p : list)
            n << p->FileName();
        return n;
    };
    // The extension only sorts: the decoder does not list GIF but is still returned, last. Case is
    // ignored, as "*.GIF" of the second plug-in matches "a.gif".
    EXPECT_EQ(names(spis.GetPlugins({TSPIClass::In}, QStringLiteral("/p/a.gif"))),
              (QStringList {QStringLiteral("ifgif.spi"), QStringLiteral("bad-gifupper.spi"),
                            QStringLiteral("bad-decoder.spi")}));
    EXPECT_EQ(names(spis.GetPlugins({TSPIClass::Loader}, QStringLiteral("/p/a.bmp"))).first(),
              QStringLiteral("bad-decoder.spi"));
    // The class does filter: no loaded plug-in is of this one, so a matching extension does not
    // help.
    EXPECT_TRUE(spis.GetPlugins({TSPIClass::Am}, QStringLiteral("a.gif")).isEmpty());
    // This is the position in the order of adding, which GetPlugins leaves as it was. Unlike
    // extensions, paths are compared with their case.
    EXPECT_EQ(spis.IndexOfPath(gifPlugin()), 1);
    EXPECT_EQ(spis.IndexOfPath(gifPlugin().toUpper()), -1);
}

// ---------------------------------------------------------------------------
// The GIF plug-in against Qt's own reader

class GifFixtures : public SpiTest, public ::testing::WithParamInterface<const char*> {};

// Qt's decoding is the reference. It is checked for null first, since comparing against an unread
// picture would prove nothing.
TEST_P(GifFixtures, DecodesTheFirstFrameAsQtsReaderDoes)
{
    managerWith({gifPlugin()});
    const QString path = fixture(GetParam());
    const QImage qt = QtReads(path);
    ASSERT_FALSE(qt.isNull());

    TSPIGraphic graphic;
    graphic.LoadFromFile(path);
    EXPECT_EQ(graphic.DecodedBy(), gifPlugin());
    EXPECT_EQ(graphic.Width(), qt.width());
    EXPECT_EQ(graphic.Height(), qt.height());
    EXPECT_EQ(graphic.ColorCount(), 256);
    // A 40-byte information header and 256 colours of 4 bytes: 1064 bytes.
    EXPECT_EQ(graphic.InfoSize(), 40 + 4 * 256);
    // Each row holds one byte a pixel, padded to a multiple of 4. For rose.gif, 70 x 46, a row
    // takes (70 + 3) / 4 * 4 = 72 bytes, so the block is 72 * 46 = 3312.
    EXPECT_EQ(graphic.BitsSize(), (qt.width() + 3) / 4 * 4 * qt.height());
    EXPECT_TRUE(SameColours(graphic.ToImage(), qt));

    // From memory the same, whether the data is a buffer's or read from a file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TSPIGraphic fromMemory;
    fromMemory.LoadFromStreamWithName(buffer, path);
    EXPECT_TRUE(SameColours(fromMemory.ToImage(), qt));
    // readAll left the file at its end; without going back, the next load would find no data.
    f.seek(0);
    TSPIBitmap bitmap;
    EXPECT_TRUE(SameColours(bitmap.LoadFromStreamWithName(f, path), qt));

    // And by file name through the picture class.
    EXPECT_EQ(GraphicClassForFile(path), DefaultSPIGraphicClass());
    const TPicture picture = LoadPictureFromFile(path);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(SameColours(picture.image, qt));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GifFixtures,
                         ::testing::Values("rose.gif", "interlaced.gif", "animated.gif", "offset.gif",
                                           "transparent.gif"));

TEST_F(SpiTest, AGifAfterAMacBinaryHeaderDecodesOnlyWithMacBinaryOn)
{
    QFile f(fixture("rose.gif"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The 128 bytes have the length of a MacBinary header but no real fields, so the test shows
    // that the GIF is found at offset 128, not that the header is understood.
    const QString path = file(QStringLiteral("mac.gif"), QByteArray(128, '\x01') + f.readAll());
    TSPIs& spis = managerWith({gifPlugin()});

    // Qt's reader does not know it, so the picture comes from the plug-in.
    EXPECT_TRUE(QtReads(path).isNull());
    const TPicture picture = LoadPictureFromFile(path);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(SameColours(picture.image, QtReads(fixture("rose.gif"))));

    // The switch works on the live manager and takes effect with the next load; the plug-in is not
    // loaded again.
    spis.MacBinary = false;
    TSPIGraphic graphic;
    EXPECT_THROW(graphic.LoadFromFile(path), EInvalidGraphic);
    EXPECT_TRUE(graphic.Empty());
    EXPECT_EQ(LoadPictureFromFile(path).error, TPictureError::InvalidGraphic);
}

TEST_F(SpiTest, BrokenGifsAreRefused)
{
    managerWith({gifPlugin()});
    QFile f(fixture("rose.gif"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    QByteArray scrambled = good;
    // With a full table of 256 colours the GIF's picture data starts after 13 + 768 = 781 bytes,
    // so this range leaves header and colours intact. The values are fixed, not random: byte 800
    // becomes 29600 mod 256 = 160.
    for (int i = 800; i < 1400; ++i)
        scrambled[i] = char(i * 37);
    // The last field marks the files that Qt's reader rejects as well, which decides what can be
    // expected of LoadPictureFromFile.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool qtRefusesToo;
    } cases[] = {
        {"header only", good.left(13), true},
        {"cut in the colour table", good.left(300), true},
        {"cut in the picture", good.left(good.size() / 2), false},
        {"scrambled picture data", scrambled, false},
        {"not a GIF", QByteArray("GIF89a but no more than words"), true},
    };
    for (const Case& c : cases) {
        const QString path = file(QStringLiteral("broken.gif"), c.bytes);
        // A new object each round, so that being empty afterwards is the result of this load
        // alone.
        TSPIGraphic graphic;
        EXPECT_THROW(graphic.LoadFromFile(path), EInvalidGraphic) << c.name;
        EXPECT_TRUE(graphic.Empty()) << c.name;
        const TPicture picture = LoadPictureFromFile(path);
        // LoadPictureFromFile may fall back on Qt's reader, which can accept a damaged picture
        // that the plug-in refuses. Its result is therefore checked only where both refuse.
        if (c.qtRefusesToo) {
            EXPECT_EQ(picture.error, TPictureError::InvalidGraphic) << c.name;
        }
    }
}

TEST_F(SpiTest, ProgressIsToldAndAnAbortStopsThePlugin)
{
    managerWith({gifPlugin()});
    QStringList stages;
    int running = 0;
    TSPIGraphic graphic;
    graphic.OnProgress = [&](TProgressStage stage, int percent, const QString& message) {
        // Running reports without a text come from the decoding itself and are only counted. Their
        // percentages stay within 2 to 99, since 1 is used by the texts before decoding and 100 by
        // the final report.
        if (stage == TProgressStage::psRunning && message.isEmpty()) {
            ++running;
            EXPECT_GE(percent, 2);
            EXPECT_LE(percent, 99);
            return;
        }
        stages << QString::number(int(stage)) + u' ' + QString::number(percent) + u' ' + message;
    };
    graphic.LoadFromFile(fixture("rose.gif"));
    EXPECT_EQ(stages, (QStringList {QStringLiteral("0 0 Loading Graphic by Susie Plugin"),
                                    QStringLiteral("1 1 Seeking enabled Susie Plugins"),
                                    QStringLiteral("1 1 Loading by [ifgif.spi]"),
                                    QStringLiteral("2 100 Loaded Graphic by Susie Plugin")}));
    // rose.gif is 46 pixels high.
    EXPECT_EQ(running, 46);  // one a row

    // The handler's abort, raised inside the plug-in's callback, stops it.
    int rows = 0;
    graphic.OnProgress = [&](TProgressStage stage, int, const QString& message) {
        // The order of the conditions matters: rows is raised only for reports without a text, so
        // the abort falls on the third row and not on one of the opening messages.
        if (stage == TProgressStage::psRunning && message.isEmpty() && ++rows == 3)
            throw EAbort();
    };
    // The abort reaches the caller as an invalid graphic, not as EAbort. The object still held the
    // picture of the first load, so being empty below shows that a failed load also drops the old
    // one.
    EXPECT_THROW(graphic.LoadFromFile(fixture("rose.gif")), EInvalidGraphic);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(graphic.Empty());
}

// ---------------------------------------------------------------------------
// A plug-in with wrong answers

struct BadCase {
    // The byte written after "BADSPI" in the picture file; it tells the test plug-in which answer
    // to give.
    char order;
    const char* what;
};

class BadBitmaps : public SpiTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadBitmaps, AreRefusedWithoutHarm)
{
    managerWith({testPlugin("decoder")});
    const QString path = file(QStringLiteral("p.bad"), QByteArray("BADSPI") + GetParam().order);
    TSPIGraphic graphic;
    // Every kind of wrong answer, even an exception thrown by the plug-in itself, has to come out
    // as this one exception type.
    EXPECT_THROW(graphic.LoadFromFile(path), EInvalidGraphic) << GetParam().what;
    EXPECT_TRUE(graphic.Empty());
    const TPicture picture = LoadPictureFromFile(path);
    EXPECT_FALSE(picture.Loaded());
    EXPECT_EQ(picture.error, TPictureError::InvalidGraphic);
}

// Each row breaks one rule of the returned bitmap or of the call. For 'i', 8 bits can index at
// most 256 colours; for 'm', INT32_MIN cannot be negated in 32 bits, so the height of a top-down
// picture must be checked before its sign is turned. The letters a, b, l and q are used by the
// tests below.
INSTANTIATE_TEST_SUITE_P(Table, BadBitmaps,
                         ::testing::Values(BadCase {'c', "header too small"}, BadCase {'d', "header size huge"},
                                           BadCase {'e', "negative width"}, BadCase {'f', "zero height"},
                                           BadCase {'g', "bit count 7"}, BadCase {'h', "compressed"},
                                           BadCase {'i', "300 colours in 8 bits"},
                                           BadCase {'j', "colour table past its block"},
                                           BadCase {'k', "pixel block too small"},
                                           BadCase {'m', "INT32_MAX by INT32_MIN"},
                                           BadCase {'n', "success without handles"},
                                           BadCase {'o', "failure with freed handles"},
                                           BadCase {'p', "throws"}, BadCase {'z', "unknown order"}));

// Both row orders must give the same picture. As the colours depend on x + y, a picture left
// upside down would differ: its top left pixel would show the colour for 2, not for 0.
TEST_F(SpiTest, AGoodBitmapOfTheTestPluginDecodesBottomUpAndTopDown)
{
    managerWith({testPlugin("decoder")});
    for (char order : {'a', 'b'}) {
        const TPicture picture = LoadPictureFromFile(file(QStringLiteral("p.bad"), QByteArray("BADSPI") + order));
        ASSERT_TRUE(picture.Loaded()) << order;
        ASSERT_EQ(picture.image.size(), QSize(4, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // Runs from 0 to 5, which keeps both channels within a byte: at (3, 2) red is 200
                // and green is 255 - 200 = 55.
                const int i = x + y;
                EXPECT_EQ(picture.image.pixel(x, y) & 0xFFFFFF, qRgb(i * 40, 255 - i * 40, 7) & 0xFFFFFF)
                    << order << " " << x << "," << y;
            }
    }
}

TEST_F(SpiTest, PicturesAboveThePixelBoundAreRefusedBeforeTheyAreDecoded)
{
    managerWith({testPlugin("decoder")});
    // The plug-in's information says 100000 x 100000: it is never asked for
    // the picture (it would stop the program).
    TPicture picture = LoadPictureFromFile(file(QStringLiteral("p.bad"), "BADSPIq"));
    EXPECT_EQ(picture.error, TPictureError::TooLarge);
    // The refused size is returned with the error, so a caller can name it.
    EXPECT_EQ(picture.size, QSize(100000, 100000));
    // A bitmap header that says so is refused as well.
    picture = LoadPictureFromFile(file(QStringLiteral("p.bad"), "BADSPIl"));
    EXPECT_EQ(picture.error, TPictureError::TooLarge);

    // Qt's readers are bounded the same way.
    QImage wide(9000, 9000, QImage::Format_Mono);
    wide.fill(0);
    const QString png = tempPath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(png));
    picture = LoadPictureFromFile(png);
    EXPECT_EQ(picture.error, TPictureError::TooLarge);
    EXPECT_EQ(picture.size, QSize(9000, 9000));
}

TEST_F(SpiTest, ABmpFileTheBitmapReaderReadsIsNeverPassedToAPlugin)
{
    managerWith({testPlugin("decoder")});  // it lists "*.bmp"
    ASSERT_EQ(GraphicClassForFile(QStringLiteral("a.bmp")), DefaultSPIGraphicClass());
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the manager must come
    // first. It is the same copy the manager uses, and therefore the same call counter.
    void* handle = ::dlopen(QFile::encodeName(testPlugin("decoder")).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto calls = reinterpret_cast<int32_t (*)()>(::dlsym(handle, "spitest_calls"));
    ASSERT_NE(calls, nullptr);

    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const QString bmp = tempPath(QStringLiteral("Real.BMP"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    // Loading the plug-in may already have counted calls, so only the difference from here on says
    // anything.
    const int before = calls();
    const TPicture picture = LoadPictureFromFile(bmp);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.image.pixel(2, 2), qRgb(10, 200, 30));
    EXPECT_EQ(calls(), before);

    // A ".bmp" the bitmap reader does not know goes to the plug-in after it.
    const TPicture other = LoadPictureFromFile(file(QStringLiteral("fake.bmp"), "BADSPIa"));
    EXPECT_TRUE(other.Loaded());
    // The counter has to move here; this also proves that the equality above was not due to a
    // counter that never changes.
    EXPECT_GT(calls(), before);
    ::dlclose(handle);
}

TEST_F(SpiTest, OnlyRegularFilesAreRead)
{
    managerWith({gifPlugin()});
    const QString fifo = tempPath(QStringLiteral("pipe.gif"));
    // Opening a pipe for reading normally waits for a writer, and there is none here: the host
    // must look at the kind of file first or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(LoadPictureFromFile(fifo).error, TPictureError::CannotOpen);
    EXPECT_EQ(LoadPictureFromFile(tempPath(QStringLiteral("missing.gif"))).error, TPictureError::CannotOpen);
    EXPECT_EQ(LoadPictureFromFile(tempPath(QString())).error, TPictureError::CannotOpen);  // a folder
    // Without the manager the GIF is still read, by Qt's reader.
    manager.reset();
    EXPECT_TRUE(LoadPictureFromFile(fixture("rose.gif")).Loaded());
}

TEST_F(SpiTest, ABmpOfTheDecodedPictureHasTheFileHeaderTheInformationAndTheBits)
{
    managerWith({gifPlugin()});
    TSPIGraphic graphic;
    graphic.LoadFromFile(fixture("interlaced.gif"));
    const QByteArray bmp = graphic.SaveToBytes();
    // The 14 bytes are the BMP file header; the information part already includes the colour
    // table.
    ASSERT_EQ(bmp.size(), 14 + graphic.InfoSize() + graphic.BitsSize());
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    SPI_BITMAPFILEHEADER fh;
    // Copied out because a byte array gives no guarantee of the alignment the structure's fields
    // need.
    std::memcpy(&fh, bmp.constData(), sizeof fh);
    EXPECT_EQ(uint32_t(fh.bfSize), uint32_t(bmp.size()));  // a packed field: read by value
    // The pixels start after the headers and the 256 colours: 14 + 1064 = 1078.
    EXPECT_EQ(uint32_t(fh.bfOffBits), uint32_t(14 + graphic.InfoSize()));
    EXPECT_EQ(graphic.Palette().size(), 256);
    // Reading the bytes back with Qt's BMP reader checks the offsets and the row order together,
    // which the single fields above cannot.
    EXPECT_TRUE(SameColours(QImage::fromData(bmp, "BMP"), QtReads(fixture("interlaced.gif"))));
}

} // namespace
