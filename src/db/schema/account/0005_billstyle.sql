-- Bill types: the built-in types (below 1000) and the custom bill types
-- (from 1001, numbered by the server when added). dataid/parid/child make
-- the bill-type tree of the picker (root "00000", bill type 0, stands for
-- all types). DJ_head is the number prefix, DJBH_FORT the number format
-- (ten parts joined by carriage returns), DJBH_Max the type's counter.
-- ZY_gridtype/QT_gridtype are the base kinds of the main and the second
-- grid, ZY_KMtype/QT_KMtype the account kinds they pick, zyno the message
-- number of the default summary. AudtgOrder: 1 level by level, 2 any
-- order, 0 no control, -1/-2 paused. ZDR_name1..3, ZY and BZ belong to
-- custom types (code, main direction "D"/"L", main account id, default
-- summary, memo). version: the product letters the type belongs to.
CREATE TABLE Xb_billstyle (
    billstyle   INTEGER      NOT NULL PRIMARY KEY,
    dataid      VARCHAR(25)  NOT NULL UNIQUE,
    parid       VARCHAR(25)  NOT NULL DEFAULT '',
    child       INTEGER      NOT NULL DEFAULT 0,
    Name        VARCHAR(30)  NOT NULL DEFAULT '',
    wh_mc       VARCHAR(60)  NOT NULL DEFAULT '',
    DJ_head     VARCHAR(20)  NOT NULL DEFAULT '',
    DJBH_FORT   VARCHAR(200) NOT NULL DEFAULT '',
    DJBH_Max    INTEGER      NOT NULL DEFAULT 0,
    Deled       INTEGER      NOT NULL DEFAULT 0,
    version     VARCHAR(10)  NOT NULL DEFAULT 'e',
    AudtgOrder  INTEGER      NOT NULL DEFAULT 0,
    ZY_gridtype INTEGER      NOT NULL DEFAULT 0,
    QT_gridtype INTEGER      NOT NULL DEFAULT 0,
    ZY_KMtype   INTEGER      NOT NULL DEFAULT 0,
    QT_KMtype   INTEGER      NOT NULL DEFAULT 0,
    zyno        INTEGER      NOT NULL DEFAULT 0,
    ZDR_name1   VARCHAR(20)  NOT NULL DEFAULT '',
    ZDR_name2   VARCHAR(10)  NOT NULL DEFAULT '',
    ZDR_name3   VARCHAR(25)  NOT NULL DEFAULT '',
    ZY          VARCHAR(100) NOT NULL DEFAULT '',
    BZ          VARCHAR(250) NOT NULL DEFAULT ''
);
