-- The items of the custom bill types (Xb_billstyle from 1001): a row of a
-- custom bill names one item of its type instead of goods. acid is the
-- account the item books to (an item without one cannot be picked);
-- direct is the direction letter ("D" / "L") of the type the item is not
-- offered under.
CREATE TABLE xt_dj_zdy (
    ID        {{ID}},
    billstyle INTEGER     NOT NULL,
    aCode     VARCHAR(26) NOT NULL DEFAULT '',
    wh_mc     VARCHAR(66) NOT NULL DEFAULT '',
    acid      VARCHAR(25) NOT NULL DEFAULT '',
    direct    VARCHAR(1)  NOT NULL DEFAULT ''
);

CREATE INDEX xt_dj_zdy_billstyle ON xt_dj_zdy (billstyle);
