// The scheduler timings: only a real change marks the document, and negative values are kept as entered.

#include "controller/SchedulerSettings.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace model;

// Reapplying the values just read must return false and leave the flag clear; changing entries 2
// and 0 must return true, set the flag and land in ProcessDelay and EarlyTime.
TEST(SchedulerSettings, OnlyChangesMarkTheDocument)
{
    CDaventorDoc doc;
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(ApplySchedulerValues(doc, GetSchedulerValues(doc.m_schedulerSettings)));
    EXPECT_FALSE(doc.IsModified());

    SchedulerValues values = GetSchedulerValues(doc.m_schedulerSettings);
    values[2] = 200;
    values[0] = -5;
    EXPECT_TRUE(ApplySchedulerValues(doc, values));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_schedulerSettings.ProcessDelay, 200);
    EXPECT_EQ(doc.m_schedulerSettings.EarlyTime, -5);
    // The two entries left alone keep what the new document held.
    EXPECT_EQ(doc.m_schedulerSettings.LateTime, 10);
    EXPECT_EQ(doc.m_schedulerSettings.TimeChangeWindow, 60);
}
