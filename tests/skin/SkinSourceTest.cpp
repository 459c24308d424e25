/*
 * Exercises SkinSource from the outside. Each test builds a skin, either as files on disk or as an
 * archive in memory, then asks the source for pictures, the main panel or a typeface and checks
 * what comes back. The four ways of opening a skin must give the same skin: bundle resources, a
 * folder, an archive file named after the skin, and an archive held in memory. Bad digests,
 * misnamed entries, broken descriptions, names leading out of the skin, oversized entries and
 * oversized pictures must each give no picture or no panel. The helpers here only build inputs,
 * and every check goes through the source's public calls.
 */
#include "tests/skin/SkinTestRig.h"
#include "tests/core/ScopedResourceFolder.h"
#include "skin/GFXPanel.h"

using namespace valtrune::test;

namespace
{
// The smallest description the tests share has one background picture, and the main panel takes
// its size from it, as the 30 x 20 bounds checked below show.
const juce::String plainSkin = skinXml ("<gfx resource=\"back.png\"/>");

// The description plus a one-frame 30 x 20 strip under the name it refers to, built fresh on each
// call.
SkinFiles plainFiles()
{
    return SkinFiles().add ("skin.xml", plainSkin).add ("back.png", makeStrip (30, 20, 1));
}

// The raw UTF-8 bytes of the text with no terminating zero, for entries that must hold text or
// junk rather than a picture.
juce::MemoryBlock text (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

bool writeTo (const juce::File& file, const juce::MemoryBlock& data)
{
    // Nested names such as Folder/back.png need their folder first, or the write fails.
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (data.getData(), data.getSize());
}

// System font files used by the font test, which stops with a failure if they are not installed.
juce::File fontFile (const char* name)
{
    return juce::File ("/usr/share/fonts/truetype/dejavu").getChildFile (name);
}
}

// Every kind is given the same two files, so any difference in the loop below comes only from how
// a kind finds them.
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
    // The bundle kind must find the files written to this folder, which the guard names for as
    // long as it lives, so it stays alive through the loop.
    const ScopedResourceFolder scope (resources.getFullPathName());

    const auto archive = makeSkinArchive ("Held", files);

    // The folder kinds take a parent folder and a skin name. The in-memory kind takes the bytes
    // and size of an archive and the name its entries are filed under.
    SkinSource sources[] = {
        { nullptr, SkinSource::BundleResources, {}, {} },
        { nullptr, SkinSource::Directory, temp.folder(), "Folder" },
        { nullptr, SkinSource::ArchiveFile, temp.folder(), "Packed" },
        { nullptr, archive.getData(), archive.getSize(), "Held" },
    };

    for (auto& source : sources)
    {
        // The kind in the trace tells which of the four failed.
        SCOPED_TRACE (source.getKind());
        const auto picture = source.loadImage ("back.png");
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 30);

        const auto panel = source.createMainPanel();
        ASSERT_NE (panel, nullptr);
        // Every kind must name its panel the same way and size it from the 30 x 20 background.
        EXPECT_EQ (panel->getName(), "MainEditorPanel");
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    }

    // 7 is none of the kinds, so it must give neither a picture nor a panel.
    SkinSource unknownKind (nullptr, 7, temp.folder(), "Folder");
    EXPECT_FALSE (unknownKind.loadImage ("back.png").isValid());
    EXPECT_EQ (unknownKind.createMainPanel(), nullptr);
}

TEST (SkinSource, ArchiveFileIsNamedAfterTheSkin)
{
    // The archive file is the skin name plus .zorskin inside the given folder.
    const SkinSource source (nullptr, SkinSource::ArchiveFile, juce::File ("/skins"), "Big");
    EXPECT_EQ (source.getArchiveFile(), juce::File ("/skins/Big.zorskin"));
}

TEST (SkinSource, TheDigestDecidesWhetherTheArchiveOpens)
{
    // The inner archive and its digest are built once, and each case wraps the same inner bytes
    // with a different digest text.
    const auto inner = makeZip (plainFiles().entries);
    const auto digest = md5Of (inner);

    struct Case
    {
        const char* what;
        juce::String digestText;
        bool loads;
    };

    // The digest text's letter case is ignored but nothing is trimmed, so a trailing line end or a
    // leading space fails just as a wrong digest does.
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
        // A failed check blocks pictures and the panel alike, so all three answers must agree.
        EXPECT_EQ (source.hasValidArchive(), c.loads);
        EXPECT_EQ (source.loadImage ("back.png").isValid(), c.loads);
        EXPECT_EQ (source.createMainPanel() != nullptr, c.loads);
    }
}

TEST (SkinSource, MissingEntriesOrARenamedFileGiveNoSkin)
{
    const auto inner = makeZip (plainFiles().entries);
    const auto digest = text (md5Of (inner));

    // Both outer entries must be present and named exactly after the skin, case included. An
    // archive renamed after packing keeps the old names inside and is therefore refused.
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
    // The file is Renamed.zorskin but its entries are filed under Original, so the name check
    // fails even though the bytes are sound.
    ASSERT_TRUE (writeTo (temp.folder().getChildFile ("Renamed.zorskin"), makeSkinArchive ("Original", plainFiles())));
    SkinSource renamed (nullptr, SkinSource::ArchiveFile, temp.folder(), "Renamed");
    EXPECT_EQ (renamed.createMainPanel(), nullptr);

    // A missing archive file gives no panel and no picture, the same as a bad one.
    SkinSource missing (nullptr, SkinSource::ArchiveFile, temp.folder(), "Absent");
    EXPECT_EQ (missing.createMainPanel(), nullptr);
    EXPECT_FALSE (missing.loadImage ("back.png").isValid());
}

TEST (SkinSource, ABrokenDescriptionGivesNoPanel)
{
    // Each text breaks a different rule: left unclosed, a root other than PluginEditor, no main
    // panel, a second root, entity declarations, a cut character reference, a byte that is not
    // UTF-8, nesting 10000 deep, and no text at all.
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
        // Only the first 60 characters reach the failure message. The nested case runs to 70000
        // characters: 10000 times three for "<a>" plus four for "</a>".
        EXPECT_EQ (skin.source.createMainPanel(), nullptr) << description.substring (0, 60);
    }

    // Without skin.xml the pictures still load, and only the panel depends on the description.
    InMemorySkin withoutDescription (SkinFiles().add ("back.png", makeStrip (4, 4, 1)));
    EXPECT_TRUE (withoutDescription.source.loadImage ("back.png").isValid());
    EXPECT_EQ (withoutDescription.source.createMainPanel(), nullptr);
}

TEST (SkinSource, TheFirstPanelNamedMainPanelInAnyCaseIsTheMainPanel)
{
    // Root and panel names match in any case, and the first match in document order wins, giving
    // the 11 x 12 panel rather than the 21 x 22 one.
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
    // one. Broken's only entry names a file that holds no font.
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
    // The name and style come from inside the font file that was loaded, not from the description.
    EXPECT_EQ (plain.getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_EQ (plain.getTypefacePtr()->getStyle(), "Condensed");

    // "Bold" with a capital letter counts as plain, so no entry is bold.
    const auto defaultFont = juce::Font();
    // Both names fall back to the default font: Face has no entry counted as bold, and Broken's
    // file yields no typeface.
    EXPECT_EQ (skin.source.getTypeface ("Face", 1).getTypefaceName(), defaultFont.getTypefaceName());
    EXPECT_EQ (skin.source.getTypeface ("Broken", 1).getTypefaceName(), defaultFont.getTypefaceName());
    // Typeface names are matched with their case, so "face" finds nothing.
    EXPECT_EQ (skin.source.getTypeface ("face", 0).getTypefaceName(), defaultFont.getTypefaceName());

    // The typeface outlives the source that loaded it.
    juce::Font kept;
    {
        // This skin holds only the regular file, so its Face entry is again the second one.
        InMemorySkin other (SkinFiles().add ("skin.xml", description).add ("Fonts/regular.ttf", regularData));
        ASSERT_NE (other.source.createMainPanel(), nullptr);
        kept = other.source.getTypeface ("Face", 0);
    }
    // A width above zero shows the kept font can still measure text after its skin's archive and
    // source are gone.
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

    // Some names that would stay inside are refused too: an empty name, a ./ prefix and a doubled
    // slash are turned away, just like .. steps, backslashes and absolute paths.
    const juce::String outside[] = { "../secret.png", temp.folder().getChildFile ("secret.png").getFullPathName(),
                                     "a/../../secret.png", "..\\secret.png", "", "./inside.png", "a//b.png" };

    for (const auto& name : outside)
        EXPECT_FALSE (folder.loadImage (name).isValid()) << name;

    // The skin name is checked as well, since .. would move the skin's folder up to temp, where
    // secret.png lies.
    SkinSource escapingSkinName (nullptr, SkinSource::Directory, temp.folder().getChildFile ("Skin"), "..");
    EXPECT_FALSE (escapingSkinName.loadImage ("secret.png").isValid());

    // The archive really holds entries named ../evil.png and /abs.png. Those are still refused by
    // name, while a plain subfolder name is read.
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
    // The patched size record claims just under 4 GB while the bytes behind it stay small.
    claimEntrySize (inner, 0xfffffff0u);
    const auto archive = wrapInnerArchive ("Test", inner);
    SkinSource source (nullptr, archive.getData(), archive.getSize(), "Test");
    EXPECT_FALSE (source.loadImage ("back.png").isValid());
    EXPECT_EQ (source.createMainPanel(), nullptr);

    // The outer archive claiming a huge inner archive.
    auto outer = makeSkinArchive ("Test", plainFiles());
    // The same patch on the outer archive makes its inner archive entry claim the huge size.
    claimEntrySize (outer, 0xfffffff0u);
    SkinSource outerSource (nullptr, outer.getData(), outer.getSize(), "Test");
    EXPECT_FALSE (outerSource.hasValidArchive());
}

TEST (SkinSource, PicturesClaimingTooManyPixelsAreNotDecoded)
{
    // A real PNG whose header is patched to claim 60000 x 60000 pixels.
    auto png = pngOf (makeStrip (8, 8, 1));
    // Bytes 16 to 23 of a PNG hold the width and height in its header, so only the claim changes
    // while the pixel data stays that of 8 x 8.
    auto* bytes = static_cast<juce::uint8*> (png.getData());
    const juce::uint8 huge[] = { 0, 0, 0xea, 0x60 };
    memcpy (bytes + 16, huge, 4);
    memcpy (bytes + 20, huge, 4);

    // This sets up three failing requests: a header past the pixel limit, bytes that are no
    // picture, and a name the skin lacks.
    InMemorySkin skin (SkinFiles().add ("skin.xml", plainSkin).add ("huge.png", png).add ("junk.png", text ("junk")));
    EXPECT_FALSE (skin.source.loadImage ("huge.png").isValid());
    EXPECT_FALSE (skin.source.loadImage ("junk.png").isValid());
    EXPECT_FALSE (skin.source.loadImage ("absent.png").isValid());
}

TEST (SkinSource, JpegAndGifPicturesDecode)
{
    const auto picture = makeStrip (16, 8, 2);
    juce::MemoryOutputStream jpeg;
    // The JPEG is encoded here with the framework's own writer rather than stored.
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
    // Two frames of 8 rows stack into one 16 x 16 picture, and loadImage returns the whole strip,
    // not one frame.
    EXPECT_EQ (decodedJpeg.getBounds(), juce::Rectangle<int> (0, 0, 16, 16));

    const auto decodedGif = skin.source.loadImage ("dot.gif");
    ASSERT_TRUE (decodedGif.isValid());
    EXPECT_EQ (decodedGif.getWidth(), 1);
}
