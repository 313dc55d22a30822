/*
 * Holds remote values to their JSON schemas, from the rewriting of a schema's text up to the asset
 * files that ship with the game. A validator is first given its schemas through Init or
 * InitShipped and is then asked about values, singly or as a whole set. InitShipped also takes a
 * stamp file, through which a check of the defaults that passed once can be reused by a later
 * validator. The last test runs the shipped defaults against the shipped schemas.
 */
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/RemoteConfigValidator.h"
#include "services/remote-config/SchemaRequiredFixer.h"
#include "services/remote-config/TextResources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;
using QuillGames::RemoteConfigValidator;
using QuillGames::SchemaRequiredFixer;

// The fixer moves each name in a `required` array onto its property as "required":true and drops
// the array. In the first row "a" gains the flag while "b" stays as it was.
TEST(SchemaRequiredFixerTest, RewritesRequiredArraysWhereverTheWalkReaches)
{
    struct Case
    {
        const char* name;
        const char* input;
        const char* expected;
    };
    // Two rows expect their input back: a type given as a list, and a `required` that is not an
    // array. In the last row the name "z" has no property yet, so one is created that holds just
    // the flag.
    const Case cases[] = {
        {"object", R"({"type":"object","properties":{"a":{"type":"string"},"b":{"type":"string"}},"required":["a"]})",
         R"({"type":"object","properties":{"a":{"type":"string","required":true},"b":{"type":"string"}}})"},
        {"nested object",
         R"({"type":"object","properties":{"k":{"type":"object","properties":{"x":{"type":"integer"}},"required":["x"]}}})",
         R"({"type":"object","properties":{"k":{"type":"object","properties":{"x":{"type":"integer","required":true}}}}})"},
        {"array of one schema",
         R"({"type":"array","items":{"type":"object","properties":{"x":{"type":"integer"}},"required":["x"]}})",
         R"({"type":"array","items":{"type":"object","properties":{"x":{"type":"integer","required":true}}}})"},
        {"array of schemas",
         R"({"type":"array","items":[{"type":"object","properties":{"x":{"type":"integer"}},"required":["x"]},
            {"type":"object","properties":{"y":{"type":"integer"}},"required":["y"]}]})",
         R"({"type":"array","items":[{"type":"object","properties":{"x":{"type":"integer","required":true}}},
            {"type":"object","properties":{"y":{"type":"integer","required":true}}}]})"},
        {"list of types stays", R"({"type":["object","null"],"properties":{"a":{"type":"string"}},"required":["a"]})",
         R"({"type":["object","null"],"properties":{"a":{"type":"string"}},"required":["a"]})"},
        {"required not an array stays", R"({"type":"object","properties":{"a":{"type":"string"}},"required":true})",
         R"({"type":"object","properties":{"a":{"type":"string"}},"required":true})"},
        {"required name without a schema", R"({"type":"object","required":["z"]})",
         R"({"type":"object","properties":{"z":{"required":true}}})"},
    };
    // Both sides are parsed before comparing, so blanks and member order in the fixer's output do
    // not matter.
    for (const auto& c : cases)
        EXPECT_EQ(json::parse(SchemaRequiredFixer::FixRequiredElements(c.input)), json::parse(c.expected)) << c.name;
}

class ValidatorTest : public ::testing::Test
{
protected:
    void Load(std::vector<QuillGames::TextResource> schemas) { validator.Init(schemas); }
    bool Validate(std::map<std::string, std::string> values)
    {
        std::vector<std::string> keys;
        for (auto& [key, value] : values)
            keys.push_back(key);
        // at() throws for an unknown key, so a validator asking for a key it was not given would
        // fail the test instead of reading an empty text.
        return validator.Validate(keys, [&](const std::string& key) { return values.at(key); });
    }

    RemoteConfigValidator validator;
    engine::ScopedLogCapture log;
};

TEST_F(ValidatorTest, NoSchemasAcceptAnythingSilently)
{
    Load({});
    // Without a schema a value is not even parsed: "{not json" passes.
    EXPECT_TRUE(Validate({{"A", "{not json"}, {"B", "1"}}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ValidatorTest, ValuesAreCheckedAsTheObjectOfTheirKey)
{
    // Each schema describes an object that contains the key itself, so the text {"Slots":2} is
    // checked as {"Lab":{"Slots":2}}.
    Load({{"Lab", R"({"type":"object","properties":{"Lab":{"type":"object",
              "properties":{"Slots":{"type":"integer","minimum":1}},"required":["Slots"]}}})"},
          {"Title", R"({"type":"object","properties":{"Title":{"type":"string","maxLength":12}}})"}});
    struct Case
    {
        const char* key;
        const char* text;
        bool valid;
    };
    // Slots 0 is below the minimum of 1, "Other" leaves out the required Slots, "2" in quotes is
    // no integer, and a bare word is not JSON. For Title the limit is 12 characters: "Hello world"
    // has 11 and fits, the long one has 26. "Unchecked" has no schema and passes.
    const Case cases[] = {
        {"Lab", R"({"Slots":2})", true},
        {"Lab", R"({"Slots":0})", false},
        {"Lab", R"({"Other":1})", false},
        {"Lab", R"({"Slots":"2"})", false},
        {"Lab", "word", false},
        // String values travel without quotes; a string schema takes the raw text as it is, whatever it looks like.
        {"Title", "Hello world", true},
        {"Title", "42", true},
        {"Title", "true", true},
        {"Title", "[1]", true},
        {"Title", R"({"a":1})", true},
        {"Title", "", true},
        {"Title", "a longer title than twelve", false},
        {"Unchecked", "anything", true},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> errors;
        EXPECT_EQ(validator.ValidateValue(c.key, c.text, errors), c.valid) << c.key << " " << c.text;
        // Verdict and reasons must agree: an accepted value leaves the list empty, a rejected one
        // adds at least one entry.
        EXPECT_EQ(errors.empty(), c.valid) << c.key << " " << c.text;
    }
}

TEST_F(ValidatorTest, UnparsableValueReportsTheParseError)
{
    Load({{"Lab", R"({"type":"object","properties":{"Lab":{"type":"object"}}})"}});
    EXPECT_FALSE(Validate({{"Lab", "word"}}));
    // The report names the key, then on a new line the type of the exception. The raw text is
    // tried as JSON here because the schema asks for an object, not a string.
    EXPECT_TRUE(log.Contains("RemoteConfig Rejected with message:Remote value [Lab] rejected:\n"
                             "nlohmann::json::parse_error",
                             engine::LogLevel::Error));
}

TEST_F(ValidatorTest, AValueNestedTooDeeplyIsRejectedWithoutWalkingIt)
{
    Load({{"Lab", R"({"type":"object","properties":{"Lab":{"type":"array"}}})"}});
    std::vector<std::string> errors;
    // The brackets balance, so this is well-formed JSON and the schema takes any array; depth is
    // the one reason left to refuse it.
    EXPECT_FALSE(validator.ValidateValue("Lab", std::string(40000, '[') + std::string(40000, ']'), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("deeper than"), std::string::npos) << errors[0];
    errors.clear();
    // Ten levels pass the same schema, which shows that the refusal above is about depth and not
    // about nesting as such.
    EXPECT_TRUE(validator.ValidateValue("Lab", std::string(10, '[') + std::string(10, ']'), errors));
}

TEST_F(ValidatorTest, BrokenOrDuplicateSchemasFailInit)
{
    // Three ways to fail: text that is not JSON, one name given twice even though both schemas are
    // identical, and a schema that parses but has a string where minProperties needs a number.
    EXPECT_ANY_THROW(Load({{"A", "{"}}));
    EXPECT_ANY_THROW(Load({{"A", R"({"type":"object"})"}, {"A", R"({"type":"object"})"}}));
    EXPECT_ANY_THROW(Load({{"A", R"({"type":"object","properties":{"A":{"type":"object","minProperties":"x"}}})"}}));
}

class ShippedCheckTest : public ValidatorTest
{
protected:
    ShippedCheckTest()
    {
        // The running test's name is part of the path, so the tests of this fixture do not share a
        // stamp.
        folder = std::filesystem::temp_directory_path() /
                 ("cretavale-shipped-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes a stamp left behind by an interrupted run, which could make the first
        // InitShipped of a test reuse an old check.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ShippedCheckTest() override { std::filesystem::remove_all(folder); }

    const std::vector<QuillGames::TextResource> schemas = {
        {"Lab", R"({"type":"object","properties":{"Lab":{"type":"object",
              "properties":{"Slots":{"type":"integer","minimum":1}},"required":["Slots"]}}})"}};
    std::filesystem::path folder;
    // Only the path: the fixture does not create the file, so its existence tells whether
    // InitShipped has written it.
    std::filesystem::path Stamp() const { return folder / "check.txt"; }
};

TEST_F(ShippedCheckTest, ACheckThatPassedIsKeptUntilAFileChangesAndRemoteValuesAreStillChecked)
{
    std::map<std::string, std::string> defaults = {{"Lab", R"({"Slots":2})"}};
    validator.InitShipped(schemas, defaults, Stamp());
    EXPECT_FALSE(validator.ReusedShippedCheck());
    ASSERT_TRUE(std::filesystem::exists(Stamp()));

    RemoteConfigValidator later;
    // Same schemas, same defaults and same stamp, but a new validator, as on the next start of the
    // program.
    later.InitShipped(schemas, defaults, Stamp());
    EXPECT_TRUE(later.ReusedShippedCheck());
    EXPECT_TRUE(later.Validate({"Lab"}, [](const std::string&) { return R"({"Slots":2})"; })) << "the default";
    EXPECT_FALSE(later.Validate({"Lab"}, [](const std::string&) { return R"({"Slots":0})"; }))
        << "a remote value is checked against the schema read on demand";
    std::vector<std::string> errors;
    EXPECT_TRUE(later.ValidateValue("Lab", R"({"Slots":5})", errors));

    // Either file changing makes the next start check again.
    RemoteConfigValidator changedDefault;
    changedDefault.InitShipped(schemas, {{"Lab", R"({"Slots":3})"}}, Stamp());
    EXPECT_FALSE(changedDefault.ReusedShippedCheck());
    auto changedSchemas = schemas;
    // A trailing blank leaves the schema's meaning alone, so this shows that the comparison goes
    // by the text.
    changedSchemas[0].text += " ";
    RemoteConfigValidator changedSchema;
    // Uses the default of the call before, which passed with Slots 3, so the blank in the schema
    // is the only thing that has changed.
    changedSchema.InitShipped(changedSchemas, {{"Lab", R"({"Slots":3})"}}, Stamp());
    EXPECT_FALSE(changedSchema.ReusedShippedCheck());
}

TEST_F(ShippedCheckTest, ADefaultThatFailsItsSchemaRejectsTheSetOnEveryStart)
{
    std::map<std::string, std::string> defaults = {{"Lab", R"({"Slots":0})"}};
    // The second round matters: had the first one stamped its failed check, this one would reuse
    // it.
    for (int start = 0; start < 2; ++start)
    {
        RemoteConfigValidator run;
        // A default that fails does not make InitShipped throw; the rejection appears in Validate.
        // A schema that cannot be parsed does throw, as the end of the test checks.
        run.InitShipped(schemas, defaults, Stamp());
        EXPECT_FALSE(run.ReusedShippedCheck());
        EXPECT_FALSE(run.Validate({"Lab"}, [&](const std::string& key) { return defaults.at(key); }));
    }
    EXPECT_FALSE(std::filesystem::exists(Stamp()));
    EXPECT_ANY_THROW(validator.InitShipped({{"A", "{"}}, {}, Stamp())) << "a broken schema still fails the start";
}

// Every shipped default must pass its own shipped schema: one that does not would reject every remote set.
TEST(ShippedRemoteConfig, EveryDefaultMatchesItsSchema)
{
    ServiceLocator::ServiceContainer services; // the defaults are cached per run
    // Has to come before the defaults and schemas are read, since both are looked up under this
    // root.
    QuillGames::TextResources::SetRoot(CRETAVALE_ASSETS_DIR);
    const auto& defaults = QuillGames::ConfigDefaults::GetDefaultValues();
    EXPECT_FALSE(defaults.empty());
    RemoteConfigValidator validator;
    ASSERT_NO_THROW(validator.Init());
    auto schemas = QuillGames::TextResources::LoadAll("RemoteConfigSchema");
    // Covers the other direction: a schema whose key has no default would otherwise go unnoticed,
    // because the loop below walks the defaults.
    for (const auto& schema : schemas)
        EXPECT_TRUE(defaults.contains(schema.name)) << "schema without a default: " << schema.name;
    for (const auto& [key, text] : defaults)
    {
        std::vector<std::string> errors;
        EXPECT_TRUE(validator.ValidateValue(key, text, errors)) << key << ": " << (errors.empty() ? "" : errors[0]);
    }
}

} // namespace
