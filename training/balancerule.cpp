/*
 * Turns a real-time record into the patient's left and right shares, taking the deciding cranks'
 * balance and giving the other side 100 minus it.
 */
#include "training/balancerule.h"

#include "comm/realtimerecord.h"
#include "training/trainingtypes.h"

bool BalanceRule::lowerDecides(int part, const RealTimeRecord &record)
{
    return part == E_PART_LOWER || (part == E_PART_UPPER_AND_LOWER && record.upperSpeed < record.lowerSpeed);
}

BalanceRule::Sides BalanceRule::sides(int part, const RealTimeRecord &record)
{
    Sides sides;
    if (lowerDecides(part, record)) {
        sides.right = record.lowerBalance;
        // For example, a lowerBalance of 60 gives right 60 and left 40.
        sides.left = 100 - sides.right;
    } else {
        sides.left = record.upperBalance;
        sides.right = 100 - sides.left;
    }
    return sides;
}
