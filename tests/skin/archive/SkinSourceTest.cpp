/*
 * Tests how SkinSource finds, checks and reads a skin: the four ways of opening one, the digest on
 * the inner archive, entry naming, description parsing, fonts and name checks. It also covers the
 * budgets the source keeps on bytes inflated, pixels decoded and pixels per picture. It checks
 * that a folder skin reads only regular files inside its folder, and that an archive name that is
 * no regular file is refused at once with a reason. Bytes once checked must be the bytes served,
 * even if the file then changes. Every check goes through the source's public calls.
 */
#include "tests/skin/SkinTestRig.h"
#include "tests/core/ScopedResourceFolder.h"
#include "tests/core/SpecialFiles.h"
#include "skin/panel/GFXPanel.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace valtrune::test;

namespace
{
// One picture sized 30 x 20 makes up the whole skin, and the main panel takes its size from it.
const juce::String plainSkin = skinXml ("<gfx resource=\"back.png\"/>");

SkinFiles plainFiles()
{
    return SkinFiles().add ("skin.xml", plainSkin).add ("back.png", makeStrip (30, 20, 1));
}

juce::MemoryBlock text (const juce::String& s)
{
    // UTF-8 bytes without a terminating zero.
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

/** The resource's bytes from a skin archive held in memory. */
juce::MemoryBlock loadResourceBytes (const juce::MemoryBlock& archive, const juce::String& name)
{
    // A fresh source is made on each call, and a missing resource comes back as an empty block
    // rather than a null, so results compare directly.
    SkinSource source (nullptr, archive.getData(), archive.getSize(), "Test");
    const auto data = source.loadResource (name);
    return data != nullptr ? *data : juce::MemoryBlock();
}

bool writeTo (const juce::File& file, const juce::MemoryBlock& data)
{
    // Nested names need their folder made first.
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (data.getData(), data.getSize());
}

juce::File fontFile (const char* name)
{
    // System font files, and the font test stops if they are not installed.
    return juce::File ("/usr/share/fonts/truetype/dejavu").getChildFile (name);
}
}

TEST (SkinSource, EveryKindFindsTheSameSkin)
{
    ScopedTempFolder temp;
    const auto files = plainFiles();

    // Kind 1: a folder of the skin's files.
    for (const auto& [name, data] : files.entries)
        ASSERT_TRUE (writeTo (temp.folder().getChildFile ("Folder").getChildFile (name), data));

    // Kind 2: an archive file named after the skin.
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("Packed.zorskin"), makeSkinArchive ("Packed", files)));

    // Kind 0: the plug-in's resource folder.
    const auto resources = temp.folder().getChildFile ("resources");
    for (const auto& [name, data] : files.entries)
        ASSERT_TRUE (writeTo (resources.getChildFile (name), data));
    // The bundle kind must find the files put in this folder, so the guard stays alive through the
    // loop below.
    const ScopedResourceFolder scope (resources.getFullPathName());

    const auto archive = makeSkinArchive ("Held", files);

    // The folder kinds take a parent folder and a skin name. The in-memory kind takes an archive's
    // bytes and size and the name its entries are filed under.
    SkinSource sources[] = {
        { nullptr, SkinSource::BundleResources, {}, {} },
        { nullptr, SkinSource::Directory, temp.folder(), "Folder" },
        { nullptr, SkinSource::ArchiveFile, temp.folder(), "Packed" },
        { nullptr, archive.getData(), archive.getSize(), "Held" },
    };

    for (auto& source : sources)
    {
        // The kind in the trace names which of the four failed.
        SCOPED_TRACE (source.getKind());
        const auto picture = source.loadImage ("back.png");
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 30);

        const auto panel = source.createMainPanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getName(), "MainEditorPanel");
        // Every kind names its main panel the same way and sizes it from the 30 x 20 background.
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    }

    // 7 is no known kind, so it gives no picture and no panel.
    SkinSource unknownKind (nullptr, 7, temp.folder(), "Folder");
    EXPECT_FALSE (unknownKind.loadImage ("back.png").isValid());
    EXPECT_EQ (unknownKind.createMainPanel(), nullptr);
}

TEST (SkinSource, ArchiveFileIsNamedAfterTheSkin)
{
    const SkinSource source (nullptr, SkinSource::ArchiveFile, juce::File ("/skins"), "Big");
    // The path is the folder, then the skin name, then .zorskin.
    EXPECT_EQ (source.getArchiveFile(), juce::File ("/skins/Big.zorskin"));
}

TEST (SkinSource, TheDigestDecidesWhetherTheArchiveOpens)
{
    const auto inner = makeZip (plainFiles().entries);
    const auto digest = md5Of (inner);

    struct Case
    {
        const char* what;
        juce::String digestText;
        bool loads;
    };

    // Letter case in the digest text is ignored, but nothing is trimmed, so a line end or a
    // leading space fails as a wrong digest does.
    const Case cases[] = {
        { "the right digest", digest, true },
        { "in upper case", digest.toUpperCase(), true },
        { "with a line end", digest + "\n", false },
        { "with a leading space", " " + digest, false },
        { "another digest", md5Of (text ("other")), false },
        { "empty", "-", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto archive = wrapInnerArchive ("Test", inner, c.digestText);
        SkinSource source (nullptr, archive.getData(), archive.getSize(), "Test");
        // The check gates pictures and the panel alike, so all three answers must agree.
        EXPECT_EQ (source.hasValidArchive(), c.loads);
        EXPECT_EQ (source.loadImage ("back.png").isValid(), c.loads);
        EXPECT_EQ (source.createMainPanel() != nullptr, c.loads);
    }
}

// The digest is checked on the inner archive's bytes and those same bytes serve every resource: an
// archive swapped in after the check, however it is swapped, plays no part.
TEST (SkinSource, AnArchiveSwappedAfterItsCheckIsNeverRead)
{
    // The skin is the same apart from the strip's frame count, so back.png is 30 x 140 here
    // against 30 x 20 in the original.
    const auto original = makeSkinArchive ("Test", plainFiles());
    const auto other = makeSkinArchive ("Test", SkinFiles().add ("skin.xml", plainSkin).add ("back.png", makeStrip (30, 20, 7)));
    const auto originalBack = loadResourceBytes (original, "back.png");
    // Without this difference the comparison at the end could not tell the two archives apart.
    ASSERT_NE (originalBack, loadResourceBytes (other, "back.png"));

    for (const bool inPlace : { false, true })
    {
        SCOPED_TRACE (inPlace ? "written into the same file" : "renamed over it");
        ScopedTempFolder temp;
        const auto file = temp.folder().getChildFile ("Test.zorskin");
        ASSERT_TRUE (writeTo (file, original));

        // The check happens here, while the file still holds the original.
        SkinSource source (nullptr, SkinSource::ArchiveFile, temp.folder(), "Test");
        ASSERT_TRUE (source.hasValidArchive());

        // Writing in place changes the bytes of the same file, while renaming puts a new file
        // under the old name. A source that went back to the disk would see the other archive
        // either way.
        if (inPlace)
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk() && out.write (other.getData(), other.getSize()));
        }
        else
        {
            const auto next = temp.folder().getChildFile ("next");
            ASSERT_TRUE (writeTo (next, other) && next.moveFileTo (file));
        }

        // back.png is first asked for after the swap, and it must still be the original's.
        const auto back = source.loadResource ("back.png");
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (*back, originalBack);
    }
}

TEST (SkinSource, MissingEntriesOrARenamedFileGiveNoSkin)
{
    const auto inner = makeZip (plainFiles().entries);
    const auto digest = text (md5Of (inner));

    // Outer entries must come as a pair, both named exactly after the skin with the case included.
    const ZipEntries layouts[] = {
        { { "Test.skin", inner } },                                   // no digest
        { { "Test.md5", digest } },                                   // no inner archive
        { { "test.md5", digest }, { "test.skin", inner } },           // names differ in case
        { { "Other.md5", digest }, { "Other.skin", inner } },         // file renamed after packing
    };

    for (const auto& layout : layouts)
    {
        const auto archive = makeZip (layout, 0);
        SkinSource source (nullptr, archive.getData(), archive.getSize(), "Test");
        EXPECT_FALSE (source.hasValidArchive());
        EXPECT_EQ (source.createMainPanel(), nullptr);
    }

    ScopedTempFolder temp;
    // Renamed.zorskin holds entries filed under Original, so the name check fails though the bytes
    // are sound.
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("Renamed.zorskin"), makeSkinArchive ("Original", plainFiles())));
    SkinSource renamed (nullptr, SkinSource::ArchiveFile, temp.folder(), "Renamed");
    EXPECT_EQ (renamed.createMainPanel(), nullptr);

    // A missing archive file gives neither a panel nor a picture.
    SkinSource missing (nullptr, SkinSource::ArchiveFile, temp.folder(), "Absent");
    EXPECT_EQ (missing.createMainPanel(), nullptr);
    EXPECT_FALSE (missing.loadImage ("back.png").isValid());
}

TEST (SkinSource, ABrokenDescriptionGivesNoPanel)
{
    // The texts break, in turn: closure, the root's name, the main panel's presence, the single
    // root, entity declarations, a character reference, UTF-8, nesting depth, and having any text
    // at all.
    const juce::String descriptions[] = {
        "<PluginEditor><Panel name=\"MainPanel\">",                                    // unterminated
        "<Editor><Panel name=\"MainPanel\"/></Editor>",                                 // wrong root
        "<PluginEditor><Panel name=\"Other\"/></PluginEditor>",                         // no main panel
        "<PluginEditor><Panel name=\"MainPanel\"/></PluginEditor><x/>",                 // two roots
        "<!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<PluginEditor><Panel name=\"MainPanel\" bkgCol=\"&b;\"/></PluginEditor>",       // entities
        "<PluginEditor><a>&#x",                                                          // cut reference
        "<PluginEditor><Panel name=\"MainPanel\"><?x?>b</Panel></PluginEditor>\xff",     // bad UTF-8
        juce::String::repeatedString ("<a>", 10000) + juce::String::repeatedString ("</a>", 10000),
        "",
    };

    for (const auto& description : descriptions)
    {
        InMemorySkin skin (SkinFiles().add ("skin.xml", description));
        // The nested text runs to 70000 characters (3 plus 4 per level over 10000 levels), so only
        // its first 60 go into a failure message.
        EXPECT_EQ (skin.source.createMainPanel(), nullptr) << description.substring (0, 60);
    }

    // Without skin.xml pictures still load, and only the panel needs the description.
    InMemorySkin withoutDescription (SkinFiles().add ("back.png", makeStrip (4, 4, 1)));
    EXPECT_TRUE (withoutDescription.source.loadImage ("back.png").isValid());
    EXPECT_EQ (withoutDescription.source.createMainPanel(), nullptr);
}

TEST (SkinSource, TheFirstPanelNamedMainPanelInAnyCaseIsTheMainPanel)
{
    // The root and the panel name both match in any case, and the first match in document order
    // wins: 11 x 12, not 21 x 22.
    const juce::String description = "<pluginEDITOR>"
                                     "<Panel name=\"Side\"><size width=\"1\" height=\"1\"/></Panel>"
                                     "<Panel name=\"mainpanel\"><size width=\"11\" height=\"12\"/></Panel>"
                                     "<Panel name=\"MAINPANEL\"><size width=\"21\" height=\"22\"/></Panel>"
                                     "</pluginEDITOR>";
    InMemorySkin skin (SkinFiles().add ("skin.xml", description));
    const auto panel = skin.source.createMainPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 11, 12));
}

TEST (SkinSource, FontsComeFromTheTableByNameAndStyle)
{
    const auto regular = fontFile ("DejaVuSansCondensed.ttf");
    const auto bold = fontFile ("DejaVuSansCondensed-Bold.ttf");
    ASSERT_TRUE (regular.existsAsFile() && bold.existsAsFile());

    juce::MemoryBlock regularData, boldData;
    regular.loadFileAsData (regularData);
    bold.loadFileAsData (boldData);

    // Face has three plain entries: a file the skin lacks, then the regular file, then the bold
    // file. Broken's entry names a file holding no font.
    const juce::String description = "<PluginEditor><Fonts>"
                                     "<font typeface=\"Face\" style=\"plain\" file=\"missing.ttf\"/>"
                                     "<font typeface=\"Face\" style=\"plain\" file=\"Fonts/regular.ttf\"/>"
                                     "<font typeface=\"Face\" style=\"plain\" file=\"Fonts/bold.ttf\"/>"
                                     "<font typeface=\"Face\" style=\"Bold\" file=\"Fonts/bold.ttf\"/>"
                                     "<font typeface=\"Broken\" style=\"bold\" file=\"broken.ttf\"/>"
                                     "</Fonts><Panel name=\"MainPanel\"/></PluginEditor>";

    InMemorySkin skin (SkinFiles()
                           .add ("skin.xml", description)
                           .add ("Fonts/regular.ttf", regularData)
                           .add ("Fonts/bold.ttf", boldData)
                           .add ("broken.ttf", text ("not a font")));
    ASSERT_NE (skin.source.createMainPanel(), nullptr);

    // The first entry that yields a typeface wins: the missing file is passed over.
    const auto plain = skin.source.getTypeface ("Face", 0);
    ASSERT_NE (plain.getTypefacePtr(), nullptr);
    // The name and style are read from inside the font file that was loaded.
    EXPECT_EQ (plain.getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_EQ (plain.getTypefacePtr()->getStyle(), "Condensed");

    // "Bold" with a capital letter counts as plain, so no entry is bold.
    const auto defaultFont = juce::Font();
    // Style 1 falls back to the default font for both names, and lower-case "face" matches nothing
    // because typeface names keep their case.
    EXPECT_EQ (skin.source.getTypeface ("Face", 1).getTypefaceName(), defaultFont.getTypefaceName());
    EXPECT_EQ (skin.source.getTypeface ("Broken", 1).getTypefaceName(), defaultFont.getTypefaceName());
    EXPECT_EQ (skin.source.getTypeface ("face", 0).getTypefaceName(), defaultFont.getTypefaceName());

    // The typeface outlives the source that loaded it.
    juce::Font kept;
    {
        // This skin holds only the regular file, so the kept typeface comes from the same second
        // entry.
        InMemorySkin other (SkinFiles().add ("skin.xml", description).add ("Fonts/regular.ttf", regularData));
        ASSERT_NE (other.source.createMainPanel(), nullptr);
        kept = other.source.getTypeface ("Face", 0);
    }
    // The typeface still measures text after its skin's source and archive are gone.
    EXPECT_GT (kept.getStringWidthFloat ("Valtrune"), 0.0f);
}

TEST (SkinSource, NamesReachingOutsideTheSkinAreRefused)
{
    ScopedTempFolder temp;
    const auto picture = pngOf (makeStrip (8, 8, 1));
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("secret.png"), picture));
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("Skin/inside.png"), picture));

    SkinSource folder (nullptr, SkinSource::Directory, temp.folder(), "Skin");
    EXPECT_TRUE (folder.loadImage ("inside.png").isValid());

    // Even names that would stay inside are refused: an empty name, a ./ prefix and a doubled
    // slash, besides .. steps, a backslash and an absolute path.
    const juce::String outside[] = { "../secret.png", temp.folder().getChildFile ("secret.png").getFullPathName(),
                                     "a/../../secret.png", "..\\secret.png", "", "./inside.png", "a//b.png" };

    for (const auto& name : outside)
        EXPECT_FALSE (folder.loadImage (name).isValid()) << name;

    // The skin name is checked as well, since .. would move the skin's folder up to temp, where
    // secret.png is.
    SkinSource escapingSkinName (nullptr, SkinSource::Directory, temp.folder().getChildFile ("Skin"), "..");
    EXPECT_FALSE (escapingSkinName.loadImage ("secret.png").isValid());

    // These entries exist in the archive. The first two are refused by name, and the plain
    // subfolder one is read.
    InMemorySkin archive (SkinFiles().add ("skin.xml", plainSkin).add ("../evil.png", makeStrip (8, 8, 1))
                                     .add ("/abs.png", makeStrip (8, 8, 1)).add ("a/b.png", makeStrip (8, 8, 1)));
    EXPECT_FALSE (archive.source.loadImage ("../evil.png").isValid());
    EXPECT_FALSE (archive.source.loadImage ("/abs.png").isValid());
    EXPECT_TRUE (archive.source.loadImage ("a/b.png").isValid());
}

TEST (SkinSource, EntriesClaimingHugeSizesAreRefused)
{
    // An inner entry whose record claims 4 GB (with a matching digest, so only the size guards).
    auto inner = makeZip (plainFiles().entries);
    // The size record now claims just under 4 GB while the data stays small.
    claimEntrySize (inner, 0xfffffff0u);
    const auto archive = wrapInnerArchive ("Test", inner);
    SkinSource source (nullptr, archive.getData(), archive.getSize(), "Test");
    EXPECT_FALSE (source.loadImage ("back.png").isValid());
    EXPECT_EQ (source.createMainPanel(), nullptr);

    // The outer archive claiming a huge inner archive.
    auto outer = makeSkinArchive ("Test", plainFiles());
    // The same patch on the outer archive makes its inner archive entry claim the huge size, and
    // the archive is refused.
    claimEntrySize (outer, 0xfffffff0u);
    SkinSource outerSource (nullptr, outer.getData(), outer.getSize(), "Test");
    EXPECT_FALSE (outerSource.hasValidArchive());
}

TEST (SkinSource, PicturesClaimingTooManyPixelsAreNotDecoded)
{
    // A real PNG whose header is patched to claim 60000 x 60000 pixels.
    auto png = pngOf (makeStrip (8, 8, 1));
    // Bytes 16 to 23 of a PNG hold its width and height, so only the header's claim changes while
    // the pixel data stays 8 x 8.
    auto* bytes = static_cast<juce::uint8*> (png.getData());
    const juce::uint8 huge[] = { 0, 0, 0xea, 0x60 };
    memcpy (bytes + 16, huge, 4);
    memcpy (bytes + 20, huge, 4);

    // This sets up three failures: a claim past the pixel limit, bytes that are no picture, and a
    // name not in the skin.
    InMemorySkin skin (SkinFiles().add ("skin.xml", plainSkin).add ("huge.png", png).add ("junk.png", text ("junk")));
    EXPECT_FALSE (skin.source.loadImage ("huge.png").isValid());
    EXPECT_FALSE (skin.source.loadImage ("junk.png").isValid());
    EXPECT_FALSE (skin.source.loadImage ("absent.png").isValid());
}

TEST (SkinSource, JpegAndGifPicturesDecode)
{
    const auto picture = makeStrip (16, 8, 2);
    juce::MemoryOutputStream jpeg;
    // Encoded here with the framework's JPEG writer.
    juce::JPEGImageFormat().writeImageToStream (picture, jpeg);

    // The smallest GIF: one 1 x 1 pixel.
    const juce::uint8 gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                                0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };

    InMemorySkin skin (SkinFiles()
                           .add ("skin.xml", plainSkin)
                           .add ("strip.jpg", jpeg.getMemoryBlock())
                           .add ("dot.gif", juce::MemoryBlock (gif, sizeof (gif))));

    const auto decodedJpeg = skin.source.loadImage ("strip.jpg");
    ASSERT_TRUE (decodedJpeg.isValid());
    // Two frames of 8 rows stack into one 16 x 16 picture, which is returned whole.
    EXPECT_EQ (decodedJpeg.getBounds(), juce::Rectangle<int> (0, 0, 16, 16));

    const auto decodedGif = skin.source.loadImage ("dot.gif");
    ASSERT_TRUE (decodedGif.isValid());
    EXPECT_EQ (decodedGif.getWidth(), 1);
}

namespace
{
// Builds a 100 x 100 main panel with one Animation per resource, each drawing that picture, so
// creating the panel asks for every picture named.
juce::String animations (const juce::StringArray& resources)
{
    juce::String controls;
    for (const auto& r : resources)
        controls << "<Animation name=\"" << r << "\"><gfx resource=\"" << r << "\"/></Animation>";
    return skinXml ("<size width=\"100\" height=\"100\"/><controls>" + controls + "</controls>");
}
}

TEST (SkinSource, TallFilmStripsLoad)
{
    // 128 frames of 129 pixels: 16512 rows, more than any one side was once allowed.
    InMemorySkin skin (SkinFiles()
                           .add ("skin.xml", skinXml ("<controls><Knob name=\"k\"><gfx resource=\"knob.png\" framesNum=\"128\"/></Knob></controls>"))
                           .add ("knob.png", makeStrip (129, 129, 128)));
    // The panel holds the one knob, sized to a single 129 x 129 frame rather than the whole strip.
    auto panel = skin.source.createMainPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_EQ (panel->getNumChildComponents(), 1);
    EXPECT_EQ (panel->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 129, 129));

    // The full 129 x 16512 strip also loads as a picture.
    EXPECT_TRUE (skin.source.loadImage ("knob.png").isValid());
}

TEST (SkinSource, SkinNamesMayHoldAnythingThatStaysInTheSkinsFolder)
{
    ScopedTempFolder temp;

    // Colons, backslashes and inner dots are allowed, and each archive file is both named and
    // filed under that same skin name.
    for (const juce::String name : { "Dark: Blue", "back\\slash", "a.b" })
    {
        ASSERT_TRUE (writeTo (temp.folder().getChildFile (name + ".zorskin"), makeSkinArchive (name, plainFiles())));
        SkinSource source (nullptr, SkinSource::ArchiveFile, temp.folder(), name);
        EXPECT_NE (source.createMainPanel(), nullptr) << name;
    }

    // A leading "~" names a home folder to the framework.
    for (const juce::String name : { "~", "~root", "..", ".", "a/b", "" })
    {
        const auto archive = makeSkinArchive (name, plainFiles());
        // These names are refused even for an archive held in memory, not only when they would
        // form a folder path.
        SkinSource source (nullptr, archive.getData(), archive.getSize(), name);
        EXPECT_EQ (source.createMainPanel(), nullptr) << name;
        SkinSource folder (nullptr, SkinSource::Directory, temp.folder(), name);
        EXPECT_EQ (folder.createMainPanel(), nullptr) << name;
    }
}

TEST (SkinSource, AnEntryReachedThroughManyNamesIsInflatedWithinTheSkinsBudget)
{
    // One entry of 32 MB of zeros, deflated to a few kilobytes, under 2000 names.
    juce::MemoryBlock zeros ((size_t) SkinSource::maxResourceBytes, true);
    const auto inner = withAliases (makeZip ({ { aliasName (0), zeros } }), 2000);
    const auto archive = wrapInnerArchive ("Test", inner);
    SkinSource source (nullptr, archive.getData(), archive.getSize(), "Test");
    ASSERT_TRUE (source.hasValidArchive());

    // Each name inflates the whole entry again and counts against the source's read budget. The
    // number read is therefore maxReadBytes / maxResourceBytes rounded down, and every later name
    // gives null.
    int read = 0;
    for (int i = 0; i < 2000; ++i)
        read += source.loadResource (aliasName (i)) != nullptr ? 1 : 0;

    EXPECT_EQ (read, (int) (SkinSource::maxReadBytes / SkinSource::maxResourceBytes));

    // No name yields a picture: the names already read hold zeros, which are no picture, and the
    // rest are past the budget.
    for (int i = 0; i < 2000; ++i)
        EXPECT_FALSE (source.loadImage (aliasName (i)).isValid());
}

TEST (SkinSource, NamesHoldingOnePictureShareOneDecodeAndTheSkinsPicturesHaveABudget)
{
    // 40 names of one 4096 x 4096 picture: one decode, well inside the budget.
    juce::StringArray names;
    SkinFiles same;
    for (int i = 0; i < 40; ++i)
    {
        names.add ("p" + juce::String (i) + ".gif");
        // All 40 entries hold identical bytes, so they can be recognised as one picture.
        same.add (names[i], emptyGif (4096, 4096));
    }

    InMemorySkin shared (same.add ("skin.xml", animations (names)));
    ASSERT_NE (shared.source.createMainPanel(), nullptr);
    EXPECT_FALSE (shared.source.exceededPictureBudget());
    // Comparing pixel pointers proves p0 and p39 share one decoded image rather than two equal
    // copies.
    const juce::Image::BitmapData first (shared.source.loadImage ("p0.gif"), juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData last (shared.source.loadImage ("p39.gif"), juce::Image::BitmapData::readOnly);
    EXPECT_EQ (first.data, last.data);

    // Distinct pictures: two fill the budget, a third is past it and the skin does not load.
    const auto distinct = [] (int count) {
        juce::StringArray resources;
        SkinFiles files;
        for (int i = 0; i < count; ++i)
        {
            resources.add ("d" + juce::String (i) + ".gif");
            // The byte i makes each picture's bytes differ, so no two can share a decode.
            files.add (resources[i], emptyGif (4096, 4096, (juce::uint8) i));
        }
        return files.add ("skin.xml", animations (resources));
    };

    // Two 4096 x 4096 pictures fill the pixel budget exactly, and a third puts the skin 16777216
    // pixels past it.
    static_assert (SkinSource::maxPicturePixels == 2 * 4096 * 4096);
    InMemorySkin two (distinct (2));
    EXPECT_NE (two.source.createMainPanel(), nullptr);
    EXPECT_FALSE (two.source.exceededPictureBudget());

    InMemorySkin three (distinct (3));
    // Past the budget the whole skin is refused, not just the picture that crossed it, and the
    // source records that the budget was exceeded.
    EXPECT_EQ (three.source.createMainPanel(), nullptr);
    EXPECT_TRUE (three.source.exceededPictureBudget());
}

TEST (SkinSource, FolderSkinsReadOnlyRegularFilesInsideTheirFolder)
{
    ScopedTempFolder temp;
    const auto picture = pngOf (makeStrip (8, 8, 1));
    const auto skin = temp.folder().getChildFile ("Skin");
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("outside.png"), picture));
    ASSERT_TRUE (writeTo (skin.getChildFile ("Strips/real.png"), picture));
    ASSERT_TRUE (writeTo (skin.getChildFile ("skin.xml"), text (skinXml ("<gfx resource=\"Background.png\"/>"))));

    // Links are made with the system call so their target text is kept exactly, and relative
    // targets resolve from the link's own folder.
    const auto link = [&] (const char* target, const char* name) {
        return symlink (target, skin.getChildFile (name).getFullPathName().toRawUTF8()) == 0;
    };
    // Background.png points by absolute path outside the skin, and Linked.png points inside it.
    // Strips/Up.png climbs two levels from Strips to temp, which is outside the skin.
    ASSERT_TRUE (link (temp.folder().getChildFile ("outside.png").getFullPathName().toRawUTF8(), "Background.png"));
    ASSERT_TRUE (link ("Strips/real.png", "Linked.png"));
    ASSERT_TRUE (link ("../../outside.png", "Strips/Up.png"));
    // Pipe.png is a FIFO and Folder.png a folder, so neither is a regular file despite its name.
    ASSERT_EQ (mkfifo (skin.getChildFile ("Pipe.png").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (skin.getChildFile ("Folder.png").createDirectory());

    SkinSource source (nullptr, SkinSource::Directory, temp.folder(), "Skin");
    EXPECT_TRUE (source.loadImage ("Strips/real.png").isValid());
    // A link whose target stays inside the skin is followed.
    EXPECT_TRUE (source.loadImage ("Linked.png").isValid());

    // Each of these is refused: two links lead out, two names are not regular files, and an
    // absolute name is never taken.
    for (auto* name : { "Background.png", "Strips/Up.png", "Pipe.png", "Folder.png", "/dev/zero" })
        EXPECT_FALSE (source.loadImage (name).isValid()) << name;

    // The panel's own picture is a link out of the folder: the panel is drawn without it.
    auto panel = source.createMainPanel();
    ASSERT_NE (panel, nullptr);
    // Empty bounds show the panel was still made, only without its background.
    EXPECT_TRUE (panel->getBounds().isEmpty());
}

TEST (SkinSource, AnArchiveNameThatIsNoRegularFileGivesNoSkinAtOnceWithTheReason)
{
    ScopedTempFolder temp;
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("Real.zorskin"), makeSkinArchive ("Real", plainFiles())));

    // Each kind of non-regular file is put under the archive's name in turn. The watchdog's count
    // must stay 0, meaning nothing was left waiting on a FIFO.
    for (const auto kind : special::allKinds)
    {
        SCOPED_TRACE (special::nameOf (kind));
        const auto archive = temp.folder().getChildFile ("Zzz.zorskin");
        ASSERT_TRUE (special::make (kind, archive));
        auto watchdog = special::watchFifos ({ archive });

        SkinSource source (nullptr, SkinSource::ArchiveFile, temp.folder(), "Zzz");
        EXPECT_FALSE (source.loadImage ("back.png").isValid());
        EXPECT_EQ (source.createMainPanel(), nullptr);
        EXPECT_EQ (watchdog.getUnblocked(), 0) << "the FIFO was waited on";
        // The reason starts the same way for every kind, and its tail names the cause, as the FIFO
        // case below shows.
        EXPECT_TRUE (source.getRefusalReason().startsWith ("its archive cannot be opened (")) << source.getRefusalReason();

        // A good archive in the same folder still loads after each refusal, with an empty reason.
        SkinSource real (nullptr, SkinSource::ArchiveFile, temp.folder(), "Real");
        EXPECT_NE (real.createMainPanel(), nullptr);
        EXPECT_EQ (real.getRefusalReason(), "");
    }

    const auto fifo = temp.folder().getChildFile ("Zzz.zorskin");
    ASSERT_TRUE (special::make (special::Kind::fifo, fifo));
    SkinSource source (nullptr, SkinSource::ArchiveFile, temp.folder(), "Zzz");
    EXPECT_EQ (source.createMainPanel(), nullptr);
    // The whole reason is a fixed text, so a FIFO's refusal can be told apart from other causes.
    EXPECT_EQ (source.getRefusalReason(), "its archive cannot be opened (not a regular file).");
}
