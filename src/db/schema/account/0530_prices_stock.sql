-- Last prices per goods and partner (Price), stock by goods, store and
-- batch (sckgoods: price and total the cost price and amount, KC_SP_BH the
-- batch number, KC_SC_RQ the expiry date) and the stock of each goods over
-- all stores (sckgoods_cb), kept by the posting procedures.
CREATE TABLE Price (
    scid    VARCHAR(50) NOT NULL,
    dcid    VARCHAR(25) NOT NULL,
    cbprice BIGINT      NOT NULL DEFAULT 0,
    xsprice BIGINT      NOT NULL DEFAULT 0,
    agi     BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (scid, dcid)
);

CREATE TABLE sckgoods (
    ID       {{ID}},
    scid     VARCHAR(50) NOT NULL,
    ccid     VARCHAR(25) NOT NULL,
    qty      BIGINT      NOT NULL DEFAULT 0,
    price    BIGINT      NOT NULL DEFAULT 0,
    total    BIGINT      NOT NULL DEFAULT 0,
    KC_SP_BH VARCHAR(60) NOT NULL DEFAULT '',
    KC_SC_RQ VARCHAR(10) NOT NULL DEFAULT ''
);

CREATE INDEX sckgoods_goods ON sckgoods (scid, ccid);

CREATE TABLE sckgoods_cb (
    ID    {{ID}},
    scid  VARCHAR(50) NOT NULL,
    qty   BIGINT      NOT NULL DEFAULT 0,
    total BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX sckgoods_cb_goods ON sckgoods_cb (scid);
