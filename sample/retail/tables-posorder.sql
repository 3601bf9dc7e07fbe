-- Retail orders: one PosOrder row per order and its PosOrderItems lines,
-- identified by (PreFix, OrderLinkNo). The counter copies its work tables,
-- made from these same definitions, with explicit column lists. PreFix holds
-- the retail prefix (at most 20 characters) and a return order's "TH".
CREATE TABLE PosOrder (
    PreFix VARCHAR(24) NOT NULL DEFAULT '',
    OrderLinkNo INTEGER NOT NULL DEFAULT 0,
    OrderStyle INTEGER,
    OrderName INTEGER,
    StoreName VARCHAR(24),
    MoneyName VARCHAR(30),
    PS VARCHAR(12),
    Ordertype VARCHAR(12),
    OrderDate TEXT,
    Subtotal DOUBLE PRECISION,
    Quantity DOUBLE PRECISION,
    OrderState INTEGER,
    OrderDiscount DOUBLE PRECISION,
    IsCollect INTEGER,
    SSubTotal DOUBLE PRECISION,
    ZSubTotal DOUBLE PRECISION,
    AddSay VARCHAR(100),
    Lister VARCHAR(12),
    PRIMARY KEY (PreFix, OrderLinkNo)
);
CREATE INDEX IX_PosOrder_Open ON PosOrder (IsCollect, OrderStyle);

CREATE TABLE PosOrderItems (
    PreFix VARCHAR(24) NOT NULL DEFAULT '',
    OrderLinkNo INTEGER NOT NULL DEFAULT 0,
    OrderItemNo INTEGER NOT NULL DEFAULT 0,
    Cargoid VARCHAR(24),
    Unitname VARCHAR(4),
    Price DOUBLE PRECISION,
    Quantity DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Disprice DOUBLE PRECISION,
    PRIMARY KEY (PreFix, OrderLinkNo, OrderItemNo)
);
