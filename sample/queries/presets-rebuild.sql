-- The analyses' criteria and result rows are made anew by every query; a
-- rebuild empties them with the bills they were made from.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('SearchItem', 0, 0),
    ('MonthSell', 0, 0),
    ('SellSort', 0, 0),
    ('SellCost', 0, 0),
    ('SellCostDetail', 0, 0),
    ('CorpQuery', 0, 0),
    ('SearchItem', 0, 1),
    ('MonthSell', 0, 1),
    ('SellSort', 0, 1),
    ('SellCost', 0, 1),
    ('SellCostDetail', 0, 1),
    ('ComeGoList', 0, 0),
    ('ComeGoAssay', 0, 0),
    ('ComeGoFootNo', 0, 0),
    ('ComeGoLimit', 0, 0),
    ('ComeGoList', 0, 1),
    ('ComeGoAssay', 0, 1),
    ('ComeGoFootNo', 0, 1),
    ('ValidWarn', 0, 0),
    ('MaxMinWarn', 0, 0),
    ('CashBankWarn', 0, 0),
    ('TblInOutMoneyFz', 0, 0),
    ('ValidWarn', 0, 1),
    ('CashBankWarn', 0, 1),
    ('TblInOutMoneyFz', 0, 1),
    ('IndentPlanQuery', 0, 0),
    ('IndentPlanQuery', 0, 1),
    ('CorpQuery', 0, 1);

-- The bill browser's rows name bills a rebuild may remove.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('Draft', 0, 0),
    ('Draft', 0, 1);
