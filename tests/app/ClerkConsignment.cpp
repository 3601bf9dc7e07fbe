#include "tests/app/Clerk.h"

#include "tests/app/ShopModel.h"

namespace clerk {

// The model's posting of a consignment bill the program stored; a return or
// settlement follows the bill its lines were copied from.
void Clerk::bookConsignment(const Step &step, int number, Currency paid)
{
    shop::Posting *source = *sourceKindOf(step.op)
        ? m_shop.postingOf(QLatin1String(sourceKindOf(step.op)), step.pick)
        : nullptr;
    switch (step.op) {
    case Op::ConsignOut:
        m_shop.consignOut(number, step.partner, step.room, step.lines);
        break;
    case Op::ConsignOutReturn:
        m_shop.consignOutReturn(number, *source, step.lines);
        break;
    case Op::ConsignOutSettle:
        m_shop.consignOutSettlement(number, *source, step.lines, paid);
        break;
    case Op::ConsignIn:
        m_shop.consignIn(number, step.partner, step.room, step.lines);
        break;
    case Op::ConsignInReturn:
        m_shop.consignInReturn(number, *source, step.lines);
        break;
    case Op::ConsignInSettle:
        m_shop.consignInSettlement(number, *source, step.lines, paid);
        break;
    default:
        break;
    }
}

} // namespace clerk
