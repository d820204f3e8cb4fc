/*
 * Checks the messages that parts of the engine send each other, the typed variables they carry and
 * the two queues they wait in. A message put into the manager goes to the immediate queue, or to
 * the deferred one if its publisher starts with "post:". flushPosted, called at the end of a
 * frame, cuts one prefix and moves the deferred messages behind those already queued. The queues
 * are static and shared by all callers, so the queue tests clear them before and after.
 */
#include "Core/App/Message.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/App/VariableSet.h"

#include <gtest/gtest.h>

#include <boost/variant/get.hpp>

#include <string>
#include <vector>

namespace {

using Core::MessageManagerImpl;

// With one argument, is compares the publisher alone; with two it compares the data as well. A
// lone integer sets the integer parameter and leaves the publisher empty.
TEST(Message, ConstructorsSetTheirFields)
{
    const Message a("Button", "press", 3);
    EXPECT_EQ(a.getPublisher(), "Button");
    EXPECT_EQ(a.getData(), "press");
    EXPECT_EQ(a.getIntegerParam(), 3);
    EXPECT_EQ(a.getTargetLayer(), "");
    EXPECT_TRUE(a.is("Button"));
    EXPECT_TRUE(a.is("Button", "press"));
    EXPECT_FALSE(a.is("Button", "down"));

    const Message b("KeyPress", 27);
    EXPECT_EQ(b.getData(), "");
    EXPECT_EQ(b.getIntegerParam(), 27);
    const Message c(5);
    EXPECT_EQ(c.getPublisher(), "");
    EXPECT_EQ(c.getIntegerParam(), 5);
}

// Assignment copies the variables rather than sharing them: the name added to the copy must not
// appear in the original.
TEST(Message, CopiesCarryTheVariablesAndSelfAssignmentKeepsEverything)
{
    Message original("Layer", "Init", 1);
    original.setTargetLayer("Menu");
    original.getVariables().setString("name", "x");

    Message copy;
    copy = original;
    EXPECT_EQ(copy.getTargetLayer(), "Menu");
    EXPECT_EQ(copy.getVariables().getString("name"), "x");
    copy.getVariables().setInt("other", 2);
    EXPECT_FALSE(original.getVariables().findName("other"));

    // Through the alias both sides of the assignment are the same object. Its strings and
    // variables would be lost if assignment cleared the target before copying.
    Message& alias = original;
    original = alias;
    EXPECT_TRUE(original.is("Layer", "Init"));
    EXPECT_EQ(original.getTargetLayer(), "Menu");
    EXPECT_EQ(original.getVariables().getString("name"), "x");
}

// which() is the position of the stored type in the variant, so reordering or inserting types
// there changes these numbers. Setting an existing name replaces both value and kind, leaving one
// entry, and erasing a missing name does nothing.
TEST(VariableSet, KindsAndReplacement)
{
    VariableSet set;
    EXPECT_EQ(VariableSet::Value().which(), 0); // a default value is the bool false
    EXPECT_FALSE(boost::get<bool>(VariableSet::Value()));

    set.setInt("a", 1);
    set.setString("a", "x");
    ASSERT_EQ(set.values().size(), 1u);
    EXPECT_EQ(set.values().at("a").which(), 3);
    EXPECT_EQ(set.getString("a"), "x");

    set.setColor("c", Color(1, 2, 3, 4));
    set.setPoint("p", IPoint(5, -6));
    set.setFPoint("f", FPoint(0.5f, 1.5f));
    set.setVector3("v", math::Vector3(1, 2, 3));
    set.setWidget("w", nullptr);
    set.setFloat("x", 2.5f);
    set.setBool("b", true);
    EXPECT_EQ(set.values().at("c").which(), 4);
    EXPECT_EQ(set.values().at("p").which(), 5);
    EXPECT_EQ(set.values().at("f").which(), 6);
    EXPECT_EQ(set.values().at("v").which(), 7);
    EXPECT_EQ(set.values().at("w").which(), 8);
    EXPECT_EQ(set.getColor("c").alpha, 4);
    EXPECT_EQ(set.getPoint("p"), IPoint(5, -6));
    EXPECT_FLOAT_EQ(set.getVector3("v").z, 3.0f);
    EXPECT_EQ(set.getWidget("w"), nullptr);
    EXPECT_FLOAT_EQ(set.getFloat("x"), 2.5f);
    EXPECT_TRUE(set.getBool("b"));

    set.eraseName("b");
    EXPECT_FALSE(set.findName("b"));
    set.eraseName("not there");
    set.reset();
    EXPECT_TRUE(set.values().empty());
}

// Kinds are never converted on reading: 1.5f is not cut to the int 1 but throws, and the stored
// float stays as it was. The exact text of Boost's exception is checked too.
TEST(VariableSet, ReadingAnotherKindFailsAndChangesNothing)
{
    VariableSet set;
    set.setFloat("speed", 1.5f);
    try {
        set.getInt("speed");
        FAIL() << "no error for a float read as int";
    } catch (const boost::bad_get& error) {
        EXPECT_STREQ(error.what(), "boost::bad_get: failed value get using boost::get");
    }
    EXPECT_FLOAT_EQ(set.getFloat("speed"), 1.5f);
    EXPECT_THROW(set.getString("speed"), boost::bad_get);
    EXPECT_THROW(set.getPoint("speed"), boost::bad_get);
}

// A getter is not a plain lookup: a missing name is added with the default of the kind asked for.
// Reading "i" as int therefore fixes its kind, and reading it as bool afterwards throws.
TEST(VariableSet, MissingNamesReadAsTheKindsDefaultAndStay)
{
    VariableSet set;
    EXPECT_FALSE(set.getBool("b"));
    EXPECT_EQ(set.getInt("i"), 0);
    EXPECT_EQ(set.getFloat("f"), 0.0f);
    EXPECT_EQ(set.getString("s"), "");
    EXPECT_EQ(set.getPoint("p"), IPoint(0, 0));
    EXPECT_EQ(set.getWidget("w"), nullptr);
    for (const char* name : {"b", "i", "f", "s", "p", "w"})
        EXPECT_TRUE(set.findName(name)) << name;
    EXPECT_EQ(set.values().at("i").which(), 1); // stored with the kind that was read
    EXPECT_THROW(set.getBool("i"), boost::bad_get);
}

class MessageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageManagerImpl::ClearAll(); }
    void TearDown() override { MessageManagerImpl::ClearAll(); }

    // The publishers delivered now, as the screen empties the queue.
    static std::vector<std::string> deliver()
    {
        std::vector<std::string> publishers;
        // The loop asks hasMessages rather than looking for an empty publisher, because a queued
        // message may have one.
        while (MessageManagerImpl::hasMessages())
            publishers.push_back(MessageManagerImpl::popMessage().getPublisher());
        return publishers;
    }
};

using Publishers = std::vector<std::string>;

TEST_F(MessageManagerTest, ImmediateQueueIsFirstInFirstOut)
{
    EXPECT_FALSE(MessageManagerImpl::hasMessages());
    MessageManagerImpl::putMessage(Message("a", "down"));
    MessageManagerImpl::putMessage(Message("b"));
    const Message first = MessageManagerImpl::popMessage();
    EXPECT_TRUE(first.is("a", "down"));
    EXPECT_EQ(deliver(), Publishers {"b"});
    EXPECT_EQ(MessageManagerImpl::popMessage().getPublisher(), ""); // nothing to pop
}

// "post:OkButton" is held back, so only "Now" comes out in frame N. "Later" enters the immediate
// queue before the flush and so stays ahead of the posted message.
TEST_F(MessageManagerTest, PostedMessageArrivesNextFrameWithoutPrefix)
{
    // Frame N: one posted and one immediate message.
    MessageManagerImpl::putMessage(Message("post:OkButton", "press"));
    MessageManagerImpl::putMessage(Message("Now"));
    EXPECT_EQ(deliver(), Publishers {"Now"});
    MessageManagerImpl::putMessage(Message("Later"));
    MessageManagerImpl::flushPosted(); // end of frame N

    // Frame N + 1: queued first, then the posted one with its widget name alone.
    ASSERT_TRUE(MessageManagerImpl::hasMessages());
    EXPECT_EQ(MessageManagerImpl::popMessage().getPublisher(), "Later");
    const Message posted = MessageManagerImpl::popMessage();
    EXPECT_TRUE(posted.is("OkButton", "press"));
    EXPECT_EQ(MessageManagerImpl::deferredCount(), 0u);
}

TEST_F(MessageManagerTest, PostedMessagesKeepTheirOrder)
{
    for (const char* name : {"post:1", "post:2", "post:3"})
        MessageManagerImpl::putMessage(Message(name));
    MessageManagerImpl::flushPosted();
    EXPECT_EQ(deliver(), (Publishers {"1", "2", "3"}));
}

TEST_F(MessageManagerTest, ShortOrDoubledPrefixes)
{
    MessageManagerImpl::putMessage(Message("post"));  // shorter than the prefix: not deferred
    MessageManagerImpl::putMessage(Message("post:")); // the prefix alone: an empty publisher next frame
    MessageManagerImpl::putMessage(Message("post:post:Twice"));
    EXPECT_EQ(deliver(), Publishers {"post"});

    // This flush turns "post:" into an empty publisher and "post:post:Twice" into "post:Twice".
    // The latter still has a prefix, so it is deferred again and must not be moved on in the same
    // pass.
    MessageManagerImpl::flushPosted();
    EXPECT_EQ(deliver(), Publishers {""});
    // The doubled prefix waits one frame per prefix and is then delivered, not kept for ever.
    MessageManagerImpl::flushPosted();
    EXPECT_EQ(deliver(), Publishers {"Twice"});
    EXPECT_EQ(MessageManagerImpl::deferredCount(), 0u);
}

// clearImmediate leaves the deferred message waiting, while ClearAll drops both kinds, so the
// flush after it has nothing to deliver.
TEST_F(MessageManagerTest, ClearingQueues)
{
    MessageManagerImpl::putMessage(Message("post:Later"));
    MessageManagerImpl::putMessage(Message("Now"));
    MessageManagerImpl::clearImmediate();
    EXPECT_FALSE(MessageManagerImpl::hasMessages());
    EXPECT_EQ(MessageManagerImpl::deferredCount(), 1u);

    MessageManagerImpl::putMessage(Message("Now"));
    MessageManagerImpl::ClearAll();
    MessageManagerImpl::flushPosted();
    EXPECT_FALSE(MessageManagerImpl::hasMessages());
}

// The message passes through both queues, and only its publisher may change on the way.
TEST_F(MessageManagerTest, QueuedMessageKeepsItsVariablesAndTarget)
{
    Message message("post:Slider", "changed", 7);
    message.setTargetLayer("Options");
    message.getVariables().setFloat("value", 0.25f);
    MessageManagerImpl::putMessage(message);
    MessageManagerImpl::flushPosted();
    Message delivered = MessageManagerImpl::popMessage();
    EXPECT_EQ(delivered.getTargetLayer(), "Options");
    EXPECT_EQ(delivered.getIntegerParam(), 7);
    EXPECT_FLOAT_EQ(delivered.getVariables().getFloat("value"), 0.25f);
}

} // namespace
