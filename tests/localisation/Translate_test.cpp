/*
 * Follows a text from its table to the screen: Translate loads the table of the stored language,
 * GetText looks up an id, and UiTranslate writes the result into the label beside it. The load
 * tests call Translate directly and read the captured log; the scene tests build small scenes and
 * step them with begin() and frame(). Both lean on the fixture's fresh statics, because the
 * language and the loaded table are process-wide. The version label is tested here too, including
 * a copy made from a template.
 */
#include "localisation/Translate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LocalisationFixture.h"
#include "localisation/UiTranslate.h"
#include "localisation/Version.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace {

using holdfast::Params;
using holdfast::Translate;
using localisationtest::LocalisationTest;

// Written out rather than taken from the code, so a changed letter shows.
const std::string Fallback = "Sorry, this should be patched by my lazy devs ;-) !";

// The tables define just ids 0 and 31, the two that the load cases look up.
const std::string English = R"(<texts><ui id="0">Hold the block</ui><ui id="31">New record!</ui></texts>)";
const std::string French =
    R"(<texts><ui id="0">Maintenez le bloc</ui><ui id="31">Nouveau record !</ui></texts>)";
// The bad id "x" sits between two good elements. Reading stops there, so id 0 is known but 31
// gives the fallback although its text is in the document.
const std::string BrokenItalian =
    R"(<texts><ui id="0">Tieni premuto</ui><ui id="x">Nuovo</ui><ui id="31">Nuovo record!</ui></texts>)";

// One row sets up the stored language and the available tables, then gives the two texts and the
// log parts expected from them.
struct LoadCase {
    const char* name;
    std::string language;
    std::map<std::string, std::string> tables;  // language code → document
    std::string text0;                          // GetText(0) afterwards
    std::string text31;                         // GetText(31) afterwards
    std::vector<std::string> logged;            // parts of the one log line, or none for no line
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class TranslateLoad : public LocalisationTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TranslateLoad, ReadsTheLanguageTableOrLogsOnceWhyNot) {
    const LoadCase& c = GetParam();
    // The tables have to be in the resources before load(), which reads them at once.
    for (const auto& [code, document] : c.tables) addTable(code, document);

    load(c.language);

    EXPECT_EQ(Translate::GetText(0), c.text0);
    EXPECT_EQ(Translate::GetText(31), c.text31);
    EXPECT_EQ(Params::language, c.language) << "the stored language is the boot object's, not changed here";
    if (c.logged.empty()) {
        EXPECT_TRUE(logLines.empty()) << logLines.front();
        // Cases that expect silence end here; the checks below require exactly one line.
        return;
    }
    // Stops the test on a wrong count, as the loop reads logLines[0].
    ASSERT_EQ(logLines.size(), 1u);
    for (const std::string& part : c.logged)
        EXPECT_NE(logLines[0].find(part), std::string::npos) << logLines[0];
}

// A missing table and a broken one are treated differently. Language "de" has no table, so English
// is read and the log names both paths. The malformed French table exists, so it is reported and
// the texts become the fallback, even though a good English table is at hand. When English itself
// is missing, every lookup gives the fallback and there is still just one log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateLoad,
    ::testing::Values(
        LoadCase{"English", "en", {{"en", English}, {"fr", French}}, "Hold the block", "New record!", {}},
        LoadCase{
            "French", "fr", {{"en", English}, {"fr", French}}, "Maintenez le bloc", "Nouveau record !", {}},
        LoadCase{"NoTableReadsEnglish",
                 "de",
                 {{"en", English}},
                 "Hold the block",
                 "New record!",
                 {"Languages/de missing", "Languages/en"}},
        LoadCase{"EmptyLanguageReadsEnglish",
                 "",
                 {{"en", English}},
                 "Hold the block",
                 "New record!",
                 {"has no table", "Languages/en"}},
        LoadCase{"PathLikeLanguageReadsEnglish",
                 "../fr",
                 {{"en", English}, {"fr", French}},
                 "Hold the block",
                 "New record!",
                 {"'../fr' has no table"}},
        LoadCase{"EnglishMissing", "en", {}, Fallback, Fallback, {"Languages/en missing", "fallback"}},
        LoadCase{"NoTableAtAll", "it", {}, Fallback, Fallback, {"Languages/it", "Languages/en missing"}},
        LoadCase{"MalformedTableStaysEmpty",
                 "fr",
                 {{"en", English}, {"fr", "<texts><ui id=\"0\">Main"}},
                 Fallback,
                 Fallback,
                 {"Languages/fr", "not well-formed"}},
        LoadCase{"BadElementKeepsTheTextsBefore",
                 "it",
                 {{"en", English}, {"it", BrokenItalian}},
                 "Tieni premuto",
                 Fallback,
                 {"Languages/it", "ui element 2", "\"x\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalisationTest, AnIdWithoutEntryGivesTheFallback) {
    addTable("en", English);
    load("en");
    EXPECT_EQ(Translate::GetText(999), Fallback);
    EXPECT_EQ(Translate::GetText(-1), Fallback);
}

TEST_F(LocalisationTest, ReloadingReplacesTheTableInsteadOfMerging) {
    addTable("en", English);
    // Id 7 exists in French alone, so it would still be found after the switch to English if the
    // old entries were kept.
    addTable("fr",
             R"(<texts><ui id="0">Maintenez le bloc</ui><ui id="7">Seulement en français</ui></texts>)");

    load("fr");
    const auto french = Translate::UiText;
    // Loads the same language again: entries left in place would collide with the new ones, and
    // the log check at the end would catch a report about it.
    load("fr");
    EXPECT_EQ(Translate::UiText, french);

    load("en");
    EXPECT_EQ(Translate::GetText(0), "Hold the block");
    EXPECT_EQ(Translate::GetText(7), Fallback);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LocalisationTest, WithoutResourcesEveryTextIsTheFallback) {
    // Clears the services that loading depends on. No language is set in this test, so the 'en'
    // expected in the log is the value in force at the start.
    Translate::useServices(nullptr);
    Translate::textchanged();
    EXPECT_EQ(Translate::GetText(0), Fallback);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("'en' not read"), std::string::npos) << logLines[0];
}

// The one game scene in small: the table component, labels, the version label.
class LocalisationScene : public LocalisationTest {
protected:
    // The base call comes first because it installs the log capture that the scene tests check.
    void SetUp() override {
        LocalisationTest::SetUp();
        addTable("en", English);
        addTable("fr", French);
    }
    // Puts the Label and the UiTranslate on the same object, which is where the translator looks
    // for the text to fill. Callers rely on the order of creation, because it decides which object
    // starts first.
    engine::SceneObject& translatedLabel(const std::string& name, std::int32_t id) {
        engine::SceneObject& object = scene.CreateObject(name);
        object.AddComponent<engine::Label>();
        object.AddComponent<holdfast::UiTranslate>().id = id;
        return object;
    }
    // Dereferences the label without a check, so the object passed in must have one.
    static const std::string& labelText(const engine::SceneObject& object) {
        return object.GetComponent<engine::Label>()->text;
    }

    // These can bind to the host because base class members are constructed before those of the
    // derived class.
    engine::Application& application = host.application();
    engine::Scene& scene = host.scene();
};

TEST_F(LocalisationScene, LabelsShowTheTableOfTheStoredLanguageAtSceneStart) {
    Params::language = "fr";
    // Created ahead of the labels so that its table is loaded when they start; the next test shows
    // the opposite order.
    scene.CreateObject("Translate").AddComponent<Translate>();
    engine::SceneObject& record = translatedLabel("GameOverNewRecord", 31);
    engine::SceneObject& plain = scene.CreateObject("Hint");
    // Uses a Text in place of a Label, to show that the translator fills either kind.
    plain.AddComponent<engine::Text>();
    plain.AddComponent<holdfast::UiTranslate>().id = 0;
    engine::SceneObject& unknown = translatedLabel("Unknown", 999);

    scene.begin();

    EXPECT_EQ(labelText(record), "Nouveau record !");
    EXPECT_EQ(plain.GetComponent<engine::Text>()->text, "Maintenez le bloc");
    EXPECT_EQ(labelText(unknown), Fallback);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LocalisationScene, LabelsFollowAReloadOfTheTable) {
    // A label made before the table object starts first and reads an empty table.
    engine::SceneObject& record = translatedLabel("GameOverNewRecord", 31);
    engine::SceneObject& hidden = translatedLabel("Hidden", 0);
    // Switched off before the scene begins, so it misses the first load and the later reload.
    hidden.SetActive(false);
    scene.CreateObject("Translate").AddComponent<Translate>();
    scene.begin();
    EXPECT_EQ(labelText(record), Fallback);

    // The table was loaded after the label had started, and one frame is enough for the label to
    // pick it up.
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(labelText(record), "New record!");

    Params::language = "fr";
    // Reads the table again for the language just stored; the labels then change in the frame that
    // follows.
    Translate::textchanged();
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(labelText(record), "Nouveau record !");

    // On its first active frame the label shows French, the table in force now, not the English
    // one loaded while it was hidden.
    hidden.SetActive(true);
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(labelText(hidden), "Maintenez le bloc");
}

TEST_F(LocalisationScene, ALabelObjectWithoutLabelFaultsOncePerTable) {
    scene.CreateObject("Translate").AddComponent<Translate>();
    scene.CreateObject("Bare").AddComponent<holdfast::UiTranslate>().id = 0;
    scene.begin();
    // A single table is loaded in this test, so the start and three further frames together must
    // leave one log line. A translator that retried in every frame would leave more.
    for (int i = 0; i < 3; ++i) scene.frame(1.0f / 60.0f);

    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Bare"), std::string::npos) << logLines[0];
}

struct VersionCase {
    const char* name;
    std::string applicationVersion;
    std::string shown;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

class VersionLabel : public LocalisationScene, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionLabel, ShowsTheVersionOfTheBuild) {
    // Set before begin(), because the label is filled when the scene starts.
    application.setVersion(GetParam().applicationVersion);
    engine::SceneObject& shown = scene.CreateObject("VersionLabel");
    auto& version = shown.AddComponent<holdfast::Version>();
    // The component writes through this pointer, so it has to be set before the scene begins.
    version.TM = &shown.AddComponent<engine::Label>();
    scene.begin();
    EXPECT_EQ(labelText(shown), GetParam().shown);
}

// An application version of "2.4.1" is shown with the prefix. An empty one is replaced by the
// build's HOLDFAST_VERSION macro, so the expected text follows the build rather than a fixed
// number.
INSTANTIATE_TEST_SUITE_P(Cases, VersionLabel,
                         ::testing::Values(VersionCase{"FromTheApplication", "2.4.1", "Version: 2.4.1"},
                                           VersionCase{"FromTheBuildWhenTheApplicationHasNone", "",
                                                       std::string("Version: ") + HOLDFAST_VERSION}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalisationScene, ACopiedVersionLabelFillsItsOwnLabel) {
    application.setVersion("3.0");
    engine::SceneObject& original = scene.CreateTemplate("VersionPanel");
    engine::SceneObject& text = scene.CreateTemplate("Text", &original);
    // The pointer leads from the panel to a label on its child, so both ends lie inside the tree
    // that is copied.
    original.AddComponent<holdfast::Version>().TM = &text.AddComponent<engine::Label>();

    // Copying has to redirect the pointer to the child of the copy. If it still led to the
    // template, the copy's label would stay empty and the template's would be filled, and the two
    // checks below cover both sides.
    engine::SceneObject& copy = scene.Instantiate(original);
    scene.begin();

    EXPECT_EQ(labelText(*copy.Find("Text")), "Version: 3.0");
    EXPECT_EQ(labelText(text), "");
}

}  // namespace
