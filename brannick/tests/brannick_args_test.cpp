/*
 * Checks how command words become settings, by building an argument vector, constructing a
 * brannickArgs from it and reading its accessors. Parsed does the set-up and keeps the symbol
 * table and the words alive as long as the parsed object. Valid options are mostly driven from a
 * table of words, accessor and expected value. Bad command lines end the process inside the
 * constructor, so those cases construct Parsed in a death test and match the message.
 */
#include "brannick/brannick_args.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "kettar/int_list.h"
#include "kettar/symbol_table.h"

namespace {

// Owns everything one parse needs. The destructor body deletes args before the members are
// destroyed, so the table and the words outlive the object that was built from them.
struct Parsed {
    SymbolTable table;
    std::vector<const char*> words;
    brannickArgs* args = nullptr;

    explicit Parsed(std::vector<const char*> user)
    {
        words.push_back("brannick");
        words.insert(words.end(), user.begin(), user.end());
        // The vector imitates the argv of main: program name first, null pointer last. The null is
        // not counted, so two user words give four entries and a count of 3.
        words.push_back(nullptr);
        args = new brannickArgs(static_cast<int>(words.size()) - 1, words.data(), &table);
    }
    ~Parsed() { delete args; }
};

TEST(BrannickArgs, Defaults)
{
    Parsed p({});
    brannickArgs* a = p.args;
    EXPECT_EQ(a->infname(), nullptr);
    EXPECT_EQ(a->outfname(), nullptr);
    EXPECT_EQ(a->unctrls(), nullptr);
    EXPECT_EQ(a->output_format(), 1);
    EXPECT_EQ(a->control_mode(), 3);
    EXPECT_EQ(a->minimize_mode(), 0);
    EXPECT_EQ(a->sequence_mode(), 1);
    EXPECT_EQ(a->causal_assert(), 0);
    EXPECT_EQ(a->big_real(), 0);
    EXPECT_EQ(a->build_sink(), 0);
    EXPECT_EQ(a->do_state_space(), 1);
    EXPECT_EQ(a->pure_signals(), 0);
    EXPECT_EQ(a->expand_constants(), 0);
    EXPECT_EQ(a->debug_mode(), 0);
    EXPECT_EQ(a->auto_mode(), 1);
    EXPECT_EQ(a->bdd_order(), 1);
    EXPECT_EQ(a->bdd_page_size(), 10000);
    EXPECT_EQ(a->max_states(), 10000);
    EXPECT_EQ(a->symbols(), &p.table);
    EXPECT_STREQ(a->version(), "4.8");
}

// Each row: the user's words, then the accessor and the value it must give.
struct OptionCase {
    std::vector<const char*> words;
    // A pointer to member lets one table cover every int accessor; the loop below applies it to a
    // freshly parsed object for each row.
    int (brannickArgs::*accessor)() const;
    int expected;
};

TEST(BrannickArgs, OptionsSetTheirFields)
{
    // Where options set the same field, the last one wins, as the rows with repeated words show.
    // The -bddpage value is in thousands: 3 gives 3000, and 2147483 gives 2147483000, the largest
    // multiple of 1000 that fits an int. Numbers may have leading blanks and a plus sign, and
    // reading stops at the first character that is not a digit, so 12abc gives 12.
    const OptionCase cases[] = {
        {{"-oc2"}, &brannickArgs::output_format, 0},
        {{"-oc2", "-oc5"}, &brannickArgs::output_format, 1},
        {{"-oc5", "-oc2"}, &brannickArgs::output_format, 0},
        {{"-demand"}, &brannickArgs::auto_mode, 0},
        {{"-data2"}, &brannickArgs::auto_mode, 2},
        {{"-demand2"}, &brannickArgs::auto_mode, 3},
        {{"-demand", "-data"}, &brannickArgs::auto_mode, 1},
        {{"-noss"}, &brannickArgs::do_state_space, 0},
        {{"-0"}, &brannickArgs::control_mode, 0},
        {{"-0.5"}, &brannickArgs::control_mode, 1},
        {{"-1"}, &brannickArgs::control_mode, 2},
        {{"-1", "-2"}, &brannickArgs::control_mode, 3},
        {{"-nomin"}, &brannickArgs::minimize_mode, 3},
        {{"-B1"}, &brannickArgs::minimize_mode, 1},
        {{"-B2"}, &brannickArgs::minimize_mode, 2},
        {{"-nomin", "-B0"}, &brannickArgs::minimize_mode, 0},
        {{"-nomin", "-min"}, &brannickArgs::minimize_mode, 0},
        {{"-S1"}, &brannickArgs::sequence_mode, 0},
        {{"-S3"}, &brannickArgs::sequence_mode, 2},
        {{"-S4"}, &brannickArgs::sequence_mode, 3},
        {{"-causal"}, &brannickArgs::causal_assert, 1},
        {{"-sink"}, &brannickArgs::build_sink, 1},
        {{"-pure"}, &brannickArgs::pure_signals, 1},
        {{"-double"}, &brannickArgs::big_real, 1},
        {{"-const"}, &brannickArgs::expand_constants, 1},
        {{"-merge"}, &brannickArgs::bdd_order, 0},
        {{"-bddpage", "3"}, &brannickArgs::bdd_page_size, 3000},
        {{"-bddpage", " +7k"}, &brannickArgs::bdd_page_size, 7000},
        {{"-bddpage", "2147483"}, &brannickArgs::bdd_page_size, 2147483000},
        {{"-states", "12abc"}, &brannickArgs::max_states, 12},
        {{"-states", "0"}, &brannickArgs::max_states, 0},
        {{"-states", "5", "-states", "6"}, &brannickArgs::max_states, 6},
        {{"-tlex"}, &brannickArgs::debug_mode, 1},
        {{"-tsyntax"}, &brannickArgs::debug_mode, 2},
        {{"-tmin"}, &brannickArgs::debug_mode, 3},
        {{"-tmodel"}, &brannickArgs::debug_mode, 4},
        {{"-tgact"}, &brannickArgs::debug_mode, 5},
        {{"-tnorm"}, &brannickArgs::debug_mode, 6},
        {{"-tlex", "-tmodel"}, &brannickArgs::debug_mode, 4},
    };
    for (const OptionCase& c : cases) {
        Parsed p(c.words);
        EXPECT_EQ((p.args->*c.accessor)(), c.expected) << c.words[0] << " ...";
    }
}

TEST(BrannickArgs, FileNamesAndOutput)
{
    // The trailing -v must be taken as an option: as a file name it would be a second input file,
    // which is an error.
    Parsed p({"-o", "out.oc", "prog.ec", "-v"});
    EXPECT_STREQ(p.args->infname(), "prog.ec");
    EXPECT_STREQ(p.args->outfname(), "out.oc");

    Parsed q({"-foo"});  // an unknown option word is a file name
    EXPECT_STREQ(q.args->infname(), "-foo");
    EXPECT_STREQ(q.args->tool(), "brannick");
}

TEST(BrannickArgs, UnctrlListsLastFirst)
{
    // The word after -unctrl is taken as a name even when it starts with a dash, unlike the one
    // after -o. The list holds symbol table indices, newest first, which the table turns back into
    // text.
    Parsed p({"-unctrl", "x", "-unctrl", "y", "-unctrl", "-z"});
    IntList* l = p.args->unctrls();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->length(), 3);
    EXPECT_STREQ(p.table[l->head()], "-z");
    EXPECT_STREQ(p.table[l->tail()->head()], "y");
    EXPECT_STREQ(p.table[l->tail()->tail()->head()], "x");
    // No -causal was given: -unctrl alone switches the causal assertion on.
    EXPECT_EQ(p.args->causal_assert(), 1);
    EXPECT_EQ(p.args->infname(), nullptr);

    // The same name twice is one symbol, listed twice.
    Parsed q({"-unctrl", "x", "-unctrl", "x"});
    EXPECT_EQ(q.args->unctrls()->head(), q.args->unctrls()->tail()->head());
}

TEST(BrannickArgs, LongUnctrlNameKeptWhole)
{
    // A name of 20000 characters would show any cut made by a fixed-size buffer on the way to the
    // symbol table.
    std::string name(20000, 'n');
    Parsed p({"-unctrl", name.c_str()});
    EXPECT_EQ(std::string(p.table[p.args->unctrls()->head()]), name);
}

TEST(BrannickArgsDeath, ValueErrors)
{
    // The numeric rows mark the limits: -states accepts 0 but -bddpage does not, and 2147484
    // thousands would be 2147484000, above the int maximum of 2147483647. The last two rows show
    // that an unknown option word counts as the first input file.
    struct { std::vector<const char*> words; const char* message; } cases[] = {
        {{"-o"}, "bad command : file name expected after '-o' option\n"},
        {{"-o", "-x"}, "bad command : file name expected after '-o' option\n"},
        {{"-unctrl"}, "bad command : ident expected after '-unctrl' option\n"},
        {{"-states"}, "bad command : integer expected after '-states' option\n"},
        {{"-states", "abc"}, "bad command : integer expected after '-states' option\n"},
        {{"-states", "-1"}, "bad command : integer expected after '-states' option\n"},
        {{"-states", "99999999999"}, "bad command : integer expected after '-states' option\n"},
        {{"-bddpage"}, "bad command : integer expected after '-bddpage' option\n"},
        {{"-bddpage", "x"}, "bad command : integer expected after '-bddpage' option\n"},
        {{"-bddpage", "0"}, "bad command : integer expected after '-bddpage' option\n"},
        {{"-bddpage", "-4"}, "bad command : integer expected after '-bddpage' option\n"},
        {{"-bddpage", "2147484"}, "bad command : integer expected after '-bddpage' option\n"},
        {{"a.ec", "b.ec"}, "bad command : two input file names ? ('a.ec' and 'b.ec')\n"},
        {{"-foo", "a.ec"}, "bad command : two input file names ? ('-foo' and 'a.ec')\n"},
    };
    for (auto& c : cases) {
        std::string expected = std::string("brannick Error :\n") + c.message;
        // The constructor itself exits, so it has to run inside the macro, which gives it a child
        // process. HasSubstr compares literally; as a regular expression the question mark and
        // parentheses in the messages would have a special meaning.
        EXPECT_EXIT(Parsed p(c.words), testing::ExitedWithCode(1), testing::HasSubstr(expected))
            << c.words[0];
    }
}

}  // namespace
