#ifndef BALANCERULE_H
#define BALANCERULE_H

struct RealTimeRecord;

// Which side is which, one rule for the readouts, the game, the report, its
// PDF, the progress charts and the CSV. The controller gives the upper cranks'
// balance as the left hand's share in percent (record byte 12) and the lower
// cranks' as the right foot's share (byte 13). Upper and lower limb together
// follow the cranks that turn faster (the upper ones at equal speed).
class BalanceRule
{
public:
    struct Sides
    {
        int left = 50;
        int right = 50;
    };

    // The lower cranks decide the sides of this record in this part.
    static bool lowerDecides(int part, const RealTimeRecord &record);
    // The patient's left and right shares in this record, adding up to 100.
    static Sides sides(int part, const RealTimeRecord &record);
};

#endif // BALANCERULE_H
