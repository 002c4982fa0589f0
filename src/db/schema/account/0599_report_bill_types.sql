-- The report bill-type sets: for each report that counts bills of chosen
-- types, whether a bill type counts (visible 1) or not (0). dataid names
-- the report: "00001" the daily supply report, "00002" the purchase advice,
-- "00003" the employee receivables, "00004" the receivables, "00005" the
-- payables. A bill type without a row in a set counts (a bill type made
-- later counts until it is left out).
CREATE TABLE J_billstyle_day (
    dataid    VARCHAR(25) NOT NULL,
    billstyle INTEGER     NOT NULL,
    visible   INTEGER     NOT NULL DEFAULT 1,
    PRIMARY KEY (dataid, billstyle)
);

-- The daily supply and the purchase advice count the sales and their
-- returns; the receivables and payables count every bill type.
INSERT INTO J_billstyle_day (dataid, billstyle, visible)
    SELECT '00001', billstyle, CASE WHEN billstyle IN (11, 45) THEN 1 ELSE 0 END FROM Xb_billstyle WHERE billstyle > 0 AND billstyle < 1000;
INSERT INTO J_billstyle_day (dataid, billstyle, visible)
    SELECT '00002', billstyle, CASE WHEN billstyle IN (11, 45) THEN 1 ELSE 0 END FROM Xb_billstyle WHERE billstyle > 0 AND billstyle < 1000;
INSERT INTO J_billstyle_day (dataid, billstyle, visible)
    SELECT '00003', billstyle, 1 FROM Xb_billstyle WHERE billstyle > 0 AND billstyle < 1000;
INSERT INTO J_billstyle_day (dataid, billstyle, visible)
    SELECT '00004', billstyle, 1 FROM Xb_billstyle WHERE billstyle > 0 AND billstyle < 1000;
INSERT INTO J_billstyle_day (dataid, billstyle, visible)
    SELECT '00005', billstyle, 1 FROM Xb_billstyle WHERE billstyle > 0 AND billstyle < 1000;
