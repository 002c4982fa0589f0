-- The opening stock's batch lines and serial numbers, entered beside the
-- opening quantity of a goods in a store (qsckgoods): opening the books
-- splits the store's opening quantity and amount over its batch lines
-- (what the lines do not cover stays without a batch) and puts the serials
-- into book stock (xb_xlhno). The year close writes the closing serials
-- here; its closing batches are qsckgoods rows of their own.
CREATE TABLE qsckgoods_ph (
    ID       {{ID}},
    scid     VARCHAR(50) NOT NULL,
    ccid     VARCHAR(25) NOT NULL,
    KC_SP_BH VARCHAR(60) NOT NULL DEFAULT '',
    KC_SC_RQ VARCHAR(10) NOT NULL DEFAULT '',
    Qty      BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX qsckgoods_ph_key ON qsckgoods_ph (scid, ccid, ID);

CREATE TABLE qxb_xlhno (
    ID     {{ID}},
    scid   VARCHAR(50) NOT NULL,
    ccid   VARCHAR(25) NOT NULL,
    xlh_no VARCHAR(60) NOT NULL
);

CREATE UNIQUE INDEX qxb_xlhno_serial ON qxb_xlhno (scid, xlh_no);
CREATE INDEX qxb_xlhno_store ON qxb_xlhno (scid, ccid, ID);

-- Consignment openings are qsckgoods rows on a partner's position (ccid
-- 9999900001 shipped, 9999900002 consigned out, 9999900003 consigned in,
-- dcid the partner): besides the cost (Total) the settlement amount before
-- tax (AgiTotal), the tax rate (TaxRate, percent at scale 4) and the
-- amount including tax (HsTotal).
ALTER TABLE qsckgoods ADD COLUMN AgiTotal BIGINT NOT NULL DEFAULT 0;
ALTER TABLE qsckgoods ADD COLUMN TaxRate BIGINT NOT NULL DEFAULT 0;
ALTER TABLE qsckgoods ADD COLUMN HsTotal BIGINT NOT NULL DEFAULT 0;

-- The opening of the goods consigned in at price (side T), beside WTJS
-- (consigned out) and FC_SPJ00 (shipped).
ALTER TABLE ction ADD COLUMN TTJS BIGINT NOT NULL DEFAULT 0;
